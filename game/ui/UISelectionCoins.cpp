/*
 * Writes the saved coin balance to a label, on enable and at each SaveCoins event heard while
 * enabled.
 */
#include "game/ui/UISelectionCoins.h"

#include "engine/ui/UILabel.h"
#include "game/events/EventManager.h"
#include "game/persistence/Database.h"

void UISelectionCoins::onEnable() {
    EventManager::SaveCoins.subscribe(this, &UISelectionCoins::saveCoinsHandler);
    // Catches up with balances saved while this object was not subscribed.
    refresh();
}

void UISelectionCoins::onDisable() {
    EventManager::SaveCoins.unsubscribe(this, &UISelectionCoins::saveCoinsHandler);
}

void UISelectionCoins::refresh() {
    if (label) label->text = std::to_string(Database::LoadCoins());
}

void UISelectionCoins::saveCoinsHandler(void*, EventArgs&) {
    refresh();
}

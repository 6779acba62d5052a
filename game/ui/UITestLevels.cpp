/*
 * Polls the saved level of the last focused racer and rewrites the label when the number changes.
 * The subclasses only choose which parameter is read; focus events only change the racer index,
 * and the next update picks it up.
 */
#include "game/ui/UITestLevels.h"

#include <string>

#include "engine/ui/UILabel.h"
#include "game/persistence/Database.h"
#include "game/ui/UITestButtons.h"

void UITestLevel::onEnable() {
    if (!UITestButton::shown) {
        gameObject().setActive(false);
        return;
    }
    label = gameObject().getComponent<engine::UILabel>();
    EventManager::FocusPlayer.subscribe(this, &UITestLevel::focusPlayerHandler);
    listening = true;
}

void UITestLevel::onDisable() {
    // A hidden label returned from onEnable before subscribing, so `listening` keeps this from
    // removing a handler that was never added.
    if (listening) EventManager::FocusPlayer.unsubscribe(this, &UITestLevel::focusPlayerHandler);
    listening = false;
}

void UITestLevel::update() {
    const int level = savedLevel(currentPlayer);
    // `labelled` starts at -1, so even a first level of 0 gets written.
    if (!label || level == labelled) return;
    labelled = level;
    label->text = std::to_string(level);
}

void UITestLevel::focusPlayerHandler(void*, FocusPlayerEventArgs& args) {
    currentPlayer = args.FocusedPlayer();
}

int UITestSpeedLevel::savedLevel(int player) const {
    return Database::LoadSpeedUpgradedLevels(player);
}

int UITestTurboLevel::savedLevel(int player) const {
    return Database::LoadTurboUpgradedLevels(player);
}

int UITestComboLevel::savedLevel(int player) const {
    return Database::LoadComboUpgradedLevels(player);
}

int UITestHitLevel::savedLevel(int player) const {
    return Database::LoadHitUpgradedLevels(player);
}

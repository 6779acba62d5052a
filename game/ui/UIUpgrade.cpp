/*
 * Keeps one upgrade button in step with the focused racer, the balance and upgrade events.
 * Handlers only request a refresh; update() applies it once it is due, so price and balance are
 * read there and not inside the event. Focus is followed from awake to destroy, the other events
 * only while enabled.
 */
#include "game/ui/UIUpgrade.h"

#include "engine/ui/UIButton.h"
#include "game/persistence/Database.h"
#include "game/selection/Shop.h"
#include "game/ui/UpgradeEvents.h"

void UIUpgrade::awake() {
    EventManager::FocusPlayer.subscribe(this, &UIUpgrade::focusPlayerHandler);
}

void UIUpgrade::onDestroy() {
    EventManager::FocusPlayer.unsubscribe(this, &UIUpgrade::focusPlayerHandler);
}

void UIUpgrade::onEnable() {
    btt = gameObject().getComponent<engine::UIButton>();
    if (btt) btt->onClick = [this] { press(); };
    upgradeEventOf(upgradeType).subscribe(this, &UIUpgrade::upgradeHandler);
    EventManager::SaveCoins.subscribe(this, &UIUpgrade::saveCoinsHandler);
    if (currentPlayer != -1) refresh();
}

void UIUpgrade::onDisable() {
    // `upgradeType` must be the same as at onEnable, or the handler stays subscribed to the
    // earlier type's event.
    upgradeEventOf(upgradeType).unsubscribe(this, &UIUpgrade::upgradeHandler);
    EventManager::SaveCoins.unsubscribe(this, &UIUpgrade::saveCoinsHandler);
}

void UIUpgrade::press() {
    if (currentPlayer != -1) raiseUpgrade(upgradeType, currentPlayer);
}

void UIUpgrade::focusPlayerHandler(void*, FocusPlayerEventArgs& args) {
    // Stored even while disabled, so the next onEnable refreshes for the right racer.
    currentPlayer = args.FocusedPlayer();
    if (isActiveAndEnabled()) refresh();
}

void UIUpgrade::upgradeHandler(void*, UpgradeEventArgs&) {
    refresh();
}

void UIUpgrade::saveCoinsHandler(void*, EventArgs&) {
    refresh();
}

void UIUpgrade::refresh() {
    if (isActiveAndEnabled()) pending.request(currentPlayer);
}

void UIUpgrade::update() {
    if (pending.due()) apply();
}

void UIUpgrade::apply() {
    if (!btt) return;
    const int cost = Shop::nextUpgradeCost(currentPlayer, upgradeType);
    // A negative cost means no level is left to buy, so it must not pass as cheap. An exact
    // balance is enough: 300 coins buy a level costing 300.
    const bool affordable = cost >= 0 && Database::LoadCoins() >= cost;
    btt->isEnabled = affordable;
    btt->defaultColor = btt->hoverColor = affordable ? enableC : disableC;
}

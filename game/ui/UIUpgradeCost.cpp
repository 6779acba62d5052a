/*
 * Writes the next price for a racer, requested by focus, upgrade or enable and filled in by
 * update() once due. Events are followed from awake to destroy, but requests are dropped while
 * inactive; onEnable makes up for that from the stored racer.
 */
#include "game/ui/UIUpgradeCost.h"

#include "engine/ui/UILabel.h"
#include "game/selection/Shop.h"
#include "game/ui/UpgradeEvents.h"

void UIUpgradeCost::awake() {
    EventManager::FocusPlayer.subscribe(this, &UIUpgradeCost::focusPlayerHandler);
    upgradeEventOf(upgradeType).subscribe(this, &UIUpgradeCost::upgradeHandler);
}

void UIUpgradeCost::onDestroy() {
    EventManager::FocusPlayer.unsubscribe(this, &UIUpgradeCost::focusPlayerHandler);
    // Looks the event up again by type, so `upgradeType` must not change after awake.
    upgradeEventOf(upgradeType).unsubscribe(this, &UIUpgradeCost::upgradeHandler);
}

void UIUpgradeCost::onEnable() {
    if (currentPlayer != -1) refresh(currentPlayer);
}

void UIUpgradeCost::focusPlayerHandler(void*, FocusPlayerEventArgs& args) {
    if (isActiveAndEnabled()) refresh(args.FocusedPlayer());
    // Stored outside the active check, so a focus change while hidden is not lost.
    currentPlayer = args.FocusedPlayer();
}

void UIUpgradeCost::upgradeHandler(void*, UpgradeEventArgs& args) {
    // Uses the racer named by the event, which need not be the stored one.
    refresh(args.FocusedPlayer());
}

void UIUpgradeCost::refresh(int racer) {
    if (isActiveAndEnabled()) pending.request(racer);
}

void UIUpgradeCost::update() {
    if (!pending.due()) return;
    auto* label = gameObject().getComponent<engine::UILabel>();
    if (!label) return;
    const int cost = Shop::nextUpgradeCost(pending.racer, upgradeType);
    // Past the last listed price there is nothing to buy: the maximum mark says so beside it.
    label->text = cost >= 0 ? std::to_string(cost) : "";
}

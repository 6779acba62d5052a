/*
 * Moves its own widget between two heights, depending on whether the focused racer is available. A
 * focus event stores the racer, and an unlock event places the widget again for that stored racer.
 */
#include "game/ui/UIUpgradeAnchor.h"

#include "engine/ui/UIWidget.h"
#include "game/events/EventManager.h"
#include "game/ui/UIManager.h"

void UIUpgradeAnchor::onEnable() {
    sprite = gameObject().getComponent<engine::UIWidget>();
    EventManager::FocusPlayer.subscribe(this, &UIUpgradeAnchor::focusPlayerHandler);
    EventManager::UnlockPlayer.subscribe(this, &UIUpgradeAnchor::unlockPlayerHandler);
}

void UIUpgradeAnchor::onDisable() {
    EventManager::FocusPlayer.unsubscribe(this, &UIUpgradeAnchor::focusPlayerHandler);
    EventManager::UnlockPlayer.unsubscribe(this, &UIUpgradeAnchor::unlockPlayerHandler);
}

void UIUpgradeAnchor::focusPlayerHandler(void*, FocusPlayerEventArgs& args) {
    focusedPlayer = args.FocusedPlayer();
    place();
}

void UIUpgradeAnchor::unlockPlayerHandler(void*, UnlockPlayerEventArgs&) {
    place();
}

// The height is taken before the top edge changes. With top -10 and bottom -50 it is 40, so an
// available racer gives top 20 and bottom -20.
void UIUpgradeAnchor::place() {
    if (!sprite) return;
    // Only the top edge moves; the bottom follows so the rows keep their height.
    const float height = sprite->topAnchor.absolute - sprite->bottomAnchor.absolute;
    sprite->topAnchor.absolute = UIManager::isPlayerAvailable(focusedPlayer) ? 20.0f : -10.0f;
    sprite->bottomAnchor.absolute = sprite->topAnchor.absolute - height;
}

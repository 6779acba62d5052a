/*
 * Remembers the focused racer and, on a press, asks to buy it if it is still locked and sold for
 * coins.
 */
#include "game/ui/UIBuyLocked.h"

#include "engine/ui/UIButton.h"
#include "game/events/EventManager.h"
#include "game/platform/AppEventHandlerData.h"
#include "game/ui/UIManager.h"

// Subscribed from awake to onDestroy, not by enabling, so the focused index is kept up to date
// while the button is disabled.
void UIBuyLocked::awake() {
    EventManager::FocusPlayer.subscribe(this, &UIBuyLocked::focusPlayerHandler);
}

void UIBuyLocked::onDestroy() {
    EventManager::FocusPlayer.unsubscribe(this, &UIBuyLocked::focusPlayerHandler);
}

void UIBuyLocked::onEnable() {
    if (auto* button = gameObject().getComponent<engine::UIButton>()) button->onClick = [this] { press(); };
}

void UIBuyLocked::focusPlayerHandler(void*, FocusPlayerEventArgs& args) {
    focusPlayer = args.FocusedPlayer();
}

void UIBuyLocked::press() {
    if (UIManager::isPlayerAvailable(focusPlayer)) return;
    const auto& products = AppEventHandlerData::Instance().PlayerProducts();
    // The range test must come first, as it guards the index into products.
    if (focusPlayer >= 0 && focusPlayer < static_cast<int>(products.size()) &&
        products[static_cast<size_t>(focusPlayer)].prize == AppEventHandlerData::PrizeType::Coins)
        EventManager::OnBuyPlayerWithCoins(focusPlayer);
}

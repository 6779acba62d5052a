/*
 * Runs one button in two roles, play or buy, depending on whether the focused racer is available.
 * A focus event stores the racer and redraws the button, an unlock event redraws it for the same
 * racer, and a press decides the role anew instead of relying on what was drawn. Starting the race
 * and paying for a racer are both left to the listeners of the events raised here.
 */
#include "game/ui/UIPlay.h"

#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "game/events/EventManager.h"
#include "game/persistence/Database.h"
#include "game/platform/AppEventHandlerData.h"
#include "game/ui/UIManager.h"

void UIPlay::onEnable() {
    btt = gameObject().getComponent<engine::UIButton>();
    if (btt) btt->onClick = [this] { press(); };
    EventManager::FocusPlayer.subscribe(this, &UIPlay::focusPlayerHandler);
    EventManager::UnlockPlayer.subscribe(this, &UIPlay::unlockPlayerHandler);
    // Racer 0 is assumed until a focus event arrives; nothing is redrawn here, so captions and
    // colours stay as they were.
    focusPlayer = 0;
}

void UIPlay::onDisable() {
    EventManager::FocusPlayer.unsubscribe(this, &UIPlay::focusPlayerHandler);
    EventManager::UnlockPlayer.unsubscribe(this, &UIPlay::unlockPlayerHandler);
}

void UIPlay::focusPlayerHandler(void*, FocusPlayerEventArgs& args) {
    focusPlayer = args.FocusedPlayer();
    refresh();
}

// The racer in the event is ignored: availability, price and balance are read again for the
// focused one.
void UIPlay::unlockPlayerHandler(void*, UnlockPlayerEventArgs&) {
    refresh();
}

void UIPlay::refresh() {
    const glm::vec4 white{1.0f}, grey{0.5f, 0.5f, 0.5f, 1.0f};
    // Both colours are set together so that hovering does not bring back the tint of the previous
    // state.
    auto setColors = [this](glm::vec4 c) {
        if (!btt) return;
        btt->defaultColor = c;
        btt->hoverColor = c;
    };
    if (UIManager::isPlayerAvailable(focusPlayer)) {
        if (playLb) playLb->setActive(true);
        if (buyLb) buyLb->setActive(false);
        if (buyIcon) buyIcon->setActive(false);
        if (btt) btt->isEnabled = true;
        setColors(white);
        return;
    }
    if (playLb) playLb->setActive(false);
    if (buyLb) buyLb->setActive(true);
    if (buyIcon) buyIcon->setActive(true);
    const auto& products = AppEventHandlerData::Instance().PlayerProducts();
    // An index outside the product list gives price 0 instead of reading past its end.
    const int price = focusPlayer >= 0 && focusPlayer < static_cast<int>(products.size())
                          ? products[static_cast<size_t>(focusPlayer)].coins
                          : 0;
    if (auto* label = buyLb ? buyLb->getComponent<engine::UILabel>() : nullptr)
        label->text = std::to_string(price);
    // An exact balance is enough: 500 coins enable a price of 500, 499 leave the button grey.
    const bool affordable = Database::LoadCoins() >= price;
    if (btt) btt->isEnabled = affordable;
    setColors(affordable ? white : grey);
}

void UIPlay::press() {
    if (UIManager::isPlayerAvailable(focusPlayer)) {
        // The selection panel is closed before the event goes out, so the event's listeners run
        // after that call.
        if (UIManager* ui = UIManager::Instance()) ui->ClosePanelSelect();
        EventManager::OnClickToPlay();
        return;
    }
    const auto& products = AppEventHandlerData::Instance().PlayerProducts();
    // Only a product priced in coins raises the purchase event; for other kinds the press does
    // nothing. The captions change once UnlockPlayer comes back.
    if (focusPlayer >= 0 && focusPlayer < static_cast<int>(products.size()) &&
        products[static_cast<size_t>(focusPlayer)].prize == AppEventHandlerData::PrizeType::Coins)
        EventManager::OnBuyPlayerWithCoins(focusPlayer);
}

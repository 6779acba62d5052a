/*
 * Offers coins once enough races are counted in the Database. onEnable wires the button and
 * subscribes to the failed promotion event, refresh shows or hides the button, and press pays out.
 * The listening flag records whether the subscription stands, since either press or onDisable may
 * end it first.
 */
#include "game/ui/UIGift.h"

#include <string>

#include "engine/ui/UIButton.h"
#include "game/ads/AdsManager.h"
#include "game/persistence/Database.h"
#include "game/platform/Bridge.h"

using Quindar::Bridge;

bool UIGift::giftReady() {
    return Database::LoadGiftRaces() >= racesPerGift;
}

void UIGift::onEnable() {
    EventManager::RevMobFailed.subscribe(this, &UIGift::revMobFailedHandler);
    listening = true;
    if (button)
        if (auto* b = button->getComponent<engine::UIButton>()) b->onClick = [this] { press(); };
    refresh();
}

void UIGift::onDisable() {
    if (listening) EventManager::RevMobFailed.unsubscribe(this, &UIGift::revMobFailedHandler);
    listening = false;
}

void UIGift::refresh() {
    if (button) button->setActive(giftReady());
}

void UIGift::press() {
    // A press is the player's answer to the offer: no promotion is shown over it afterwards.
    if (listening) EventManager::RevMobFailed.unsubscribe(this, &UIGift::revMobFailedHandler);
    listening = false;
    // Checked again at the press, so a second press after the payout finds the count at 0 and adds
    // nothing.
    if (!giftReady()) {
        refresh();
        return;
    }
    // The count is cleared, not lowered by racesPerGift: 7 waiting races still give one gift.
    Database::SaveGiftRaces(0);
    const int balance = Database::LoadCoins() + giftCoins;
    Database::SaveCoins(balance);
    Bridge::logEventGoogleAnalytics("CoinsBalanceChange", "Gift+" + std::to_string(giftCoins),
                                    std::to_string(balance));
    refresh();
}

void UIGift::revMobFailedHandler(void*, EventArgs&) {
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowPromotion(true);
}

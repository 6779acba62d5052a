/*
 * Ties one button to the store page of this build's account. onEnable hides the object when that
 * page is empty and otherwise wires press, which looks the page up afresh and logs the click
 * before leaving for the store.
 */
#include "game/ui/UICrossPromotion.h"

#include "engine/ui/UIButton.h"
#include "game/platform/AppEventHandlerData.h"
#include "game/platform/Bridge.h"
#include "game/ui/UISocialButton.h"

using Quindar::Bridge;

void UICrossPromotion::onEnable() {
    if (publisherCataloguePage(AppEventHandlerData::Instance().accountAndroid).empty()) {
        gameObject().setActive(false);
        return;
    }
    if (auto* button = gameObject().getComponent<engine::UIButton>()) button->onClick = [this] { press(); };
}

void UICrossPromotion::press() {
    const auto account = AppEventHandlerData::Instance().accountAndroid;
    const std::string page = publisherCataloguePage(account);
    if (page.empty()) return;
    Bridge::logEventGoogleAnalytics("MainMenu", "CrossPromotion", AppEventHandlerData::nameOf(account));
    Bridge::openUrl(page);
}

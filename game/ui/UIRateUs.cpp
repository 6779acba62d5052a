/*
 * Builds a store address from the Android bundle identifier and opens it through Bridge when the
 * button is pressed. An empty address from storePageFor() is the sign of a refused identifier:
 * press() then only logs a warning, and neither the analytics event nor the address opening is
 * reached.
 */
#include "game/ui/UIRateUs.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/ui/UIButton.h"
#include "game/platform/AppEventHandlerData.h"
#include "game/platform/Bridge.h"

using Quindar::Bridge;

std::string UIRateUs::storePageFor(const std::string& bundleId) {
    // all_of is true for an empty range, so emptiness needs its own test. The lambda takes
    // unsigned char because isalnum is undefined for negative values. "com.example.game" passes,
    // "a&b" does not.
    const bool plain = !bundleId.empty() &&
                       std::all_of(bundleId.begin(), bundleId.end(),
                                   [](unsigned char c) { return std::isalnum(c) || c == '.' || c == '_'; });
    return plain ? "https://play.google.com/store/apps/details?id=" + bundleId : std::string();
}

void UIRateUs::onEnable() {
    if (auto* button = gameObject().getComponent<engine::UIButton>()) button->onClick = [this] { press(); };
}

void UIRateUs::press() {
    const std::string& bundleId = AppEventHandlerData::Instance().bundleIdAndroid;
    const std::string page = storePageFor(bundleId);
    if (page.empty()) {
        engine::log().warn(
            "Rate button: bundle identifier {} is not a plain app identifier; no store page opened",
            engine::Application::quotedForLog(bundleId));
        return;
    }
    Bridge::logEventGoogleAnalytics("Options", "RateUs", bundleId);
    Bridge::openUrl(page);
}

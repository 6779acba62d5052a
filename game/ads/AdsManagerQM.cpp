/*
 * Runs rewarded videos alone through the mediation service: the service is started with this
 * object as its listener, a show request hands over a callback, and OnReward calls it. OnShow and
 * OnClose keep isShowingAd in step with the ad on screen.
 */
#include "game/ads/AdsManagerQM.h"

#include <utility>

#include "engine/core/Log.h"
#include "game/ads/mediation/QuindarMediation.h"
#include "game/ads/mediation/QuindarMediationAdFormats.h"

void AdsManagerQM::initVideoRewarded(const std::string& appId) {
    engine::log().info("=============== QUINDARMEDIATION: INIT REWARDED=====================");
    // Only the rewarded format is requested here.
    QuindarMediation::InitWithAppHash(appId, this, {QuindarMediationAdFormats::REWARDED_VIDEO});
    engine::log().info("=============== QUINDARMEDIATION: END INIT REWARDED =====================");
}

void AdsManagerQM::ShowVideoReward(const std::string& tag, std::function<void()> callback) {
    showRewardedVideo(tag, std::move(callback));
}

void AdsManagerQM::OnShow(int32_t adType, const std::string& provider, const std::string& zoneId) {
    logCallback("OnShow", adType, provider, zoneId);
    // A banner leaves the game visible, so it does not count as a showing ad.
    if (adType != QuindarMediation::BANNER) isShowingAd = true;
}

void AdsManagerQM::OnClose(int32_t adType, const std::string& provider, const std::string& zoneId) {
    logCallback("OnClose", adType, provider, zoneId);
    isShowingAd = false;
}

void AdsManagerQM::OnError(const std::string& description, int32_t type, const std::string& zoneId) {
    logError(description, type, zoneId);
}

void AdsManagerQM::OnReward(int32_t adType, const std::string& provider, const std::string& zoneId) {
    logCallback("OnReward", adType, provider, zoneId);
    // The test matters because calling an empty std::function throws. The callback is not cleared,
    // so a later reward calls it again.
    if (_rewardedCallback) _rewardedCallback();
}

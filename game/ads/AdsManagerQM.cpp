#include "game/ads/AdsManagerQM.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/ads/AdsManager.h"
#include "game/ads/mediation/QuindarMediation.h"
#include "game/ads/mediation/QuindarMediationAdFormats.h"

namespace {

std::string callbackLine(const std::string& zoneId, const char* what, const std::string& provider,
                         int32_t type) {
    return "QMMEDIATIONCALLBACKS-->" + zoneId + " " + what + " Provider " + provider + " Ad Type " +
           AdsManager::adTypeName(type);
}

bool shownAt(const std::string& tag, int32_t type, bool ready) {
    return !QuindarMediation::isAdLocationCapped(tag, type) && ready;
}

}  // namespace

void AdsManagerQM::awake() {
    AppId = AppIdAndroid;
    engine::log().info("================ QUINDARMEDIATION: STARTING THE MEDIATION SERVICE ================");
}

void AdsManagerQM::onDestroy() {
    stopListening();
}

void AdsManagerQM::start() {
    gameObject().setName("AdsManagerQM");
    InitializeAds();
    if (loopInterstitial) StartLoopInterstitial();
}

void AdsManagerQM::InitializeAds() {
    if (initialLoadBanner && initialLoadInterstitial && initialLoadRewarded) {
        QuindarMediation::InitWithAppHash(
            AppId, this,
            {QuindarMediationAdFormats::INTERSTITIAL, QuindarMediationAdFormats::BANNER,
             QuindarMediationAdFormats::REWARDED_VIDEO});
    } else {
        if (initialLoadBanner)
            QuindarMediation::InitWithAppHash(AppId, this, {QuindarMediationAdFormats::BANNER});
        if (initialLoadInterstitial)
            QuindarMediation::InitWithAppHash(AppId, this, {QuindarMediationAdFormats::INTERSTITIAL});
        if (initialLoadRewarded)
            QuindarMediation::InitWithAppHash(AppId, this, {QuindarMediationAdFormats::REWARDED_VIDEO});
    }
    QuindarMediation::SetLogging(true);
}

void AdsManagerQM::initVideoRewarded(const std::string& appId) {
    engine::log().info("=============== QUINDARMEDIATION: INIT REWARDED=====================");
    QuindarMediation::InitWithAppHash(appId, this, {QuindarMediationAdFormats::REWARDED_VIDEO});
    engine::log().info("=============== QUINDARMEDIATION: END INIT REWARDED =====================");
}

void AdsManagerQM::ShowInterstitial(const std::string& tag) {
    engine::log().info("================ QUINDARMEDIATION: SHOW INTESTITIAL {} ================", tag);
    if (shownAt(tag, QuindarMediation::INTERSTITIAL, QuindarMediation::isInterstitialReady()))
        QuindarMediation::ShowInterstitialWithZone(tag);
}

void AdsManagerQM::ShowBanner(const std::string& tag) {
    engine::log().info("================ QUINDARMEDIATION: SHOW BANNER ================");
    if (shownAt(tag, QuindarMediation::BANNER, QuindarMediation::isBannerReady()))
        QuindarMediation::ShowBannerWithZone(tag, QuindarMediationBannerSettings::SMART_BOTTOM);
}

void AdsManagerQM::HideBanner() {
    engine::log().info("================ QUINDARMEDIATION: HIDE BANNER ================");
    QuindarMediation::HideBanner();
}

void AdsManagerQM::ShowVideoReward(const std::string& tag, std::function<void()> callback) {
    if (!shownAt(tag, QuindarMediation::VIDEOREWARDED, QuindarMediation::isRewardedVideoReady())) return;
    _rewardedCallback = std::move(callback);
    QuindarMediation::ShowVideoRewardedWithZone(tag);
}

bool AdsManagerQM::isAdCapped(const std::string& tag, int32_t type) {
    return QuindarMediation::isAdLocationCapped(tag, type);
}

bool AdsManagerQM::isRewardedVideoReadyToShow() {
    return QuindarMediation::isRewardedVideoReady();
}

void AdsManagerQM::StartLoopInterstitial() {
    stopAllRoutines();
    startRoutine(CInterstitialByTime());
}

engine::Routine AdsManagerQM::CInterstitialByTime() {
    for (;;) {
        co_await engine::WaitForSeconds{timeToShowAd};
        if (!isShowingAd &&
            shownAt("by-time", QuindarMediation::INTERSTITIAL, QuindarMediation::isInterstitialReady()))
            ShowInterstitial("by-time");
    }
}

void AdsManagerQM::InitMediationTest() {
    engine::log().info("================ QUINDARMEDIATION: INIT MEDIATION TEST ================");
    QuindarMediation::InitTest(AppId);
}

void AdsManagerQM::onApplicationFocus(bool focused) {
    if (!interstitialOnFocus || !focused) return;
    if (isShowingAd) {
        isShowingAd = false;
        return;
    }
    engine::log().info("=============== QUINDARMEDIATION: ON APPLICATION FOCUS =====================");
    const char* tag = "back-to-game-from-background";
    if (shownAt(tag, QuindarMediation::INTERSTITIAL, QuindarMediation::isInterstitialReady()))
        QuindarMediation::ShowInterstitialWithZone(tag);
}

void AdsManagerQM::OnMediationInit(bool init) {
    engine::log().info("MediationInitiated {}", init ? "True" : "False");
    initialized = init;
}

void AdsManagerQM::OnMediationLoaded(int32_t adType) {
    engine::log().info("============== ON MEDIATION LOAD ================");
    engine::log().info("QMMEDIATIONCALLBACKS-->OnLoad {}", AdsManager::adTypeName(adType));
    if (showFirstAd && adType == QuindarMediation::INTERSTITIAL && !isShowingAd) {
        engine::log().info("============== QUINDARMEDIATION: show first ad ================");
        if (shownAt("KORVA-first-ad", QuindarMediation::INTERSTITIAL,
                    QuindarMediation::isInterstitialReady()))
            QuindarMediation::ShowInterstitialWithZone("KORVA-first-ad");
        showFirstAd = false;
    }
    if (showFirstBanner && adType == QuindarMediation::BANNER && initialized) {
        engine::log().info("show first banner");
        ShowBanner("KORVA-first-banner");
        showFirstBanner = false;
    }
    engine::log().info(" onLoaded");
}

void AdsManagerQM::OnShow(int32_t adType, const std::string& provider, const std::string& zoneId) {
    engine::log().info("{}", callbackLine(zoneId, "OnShow", provider, adType));
    if (adType != QuindarMediation::BANNER) isShowingAd = true;
}

void AdsManagerQM::OnClose(int32_t adType, const std::string& provider, const std::string& zoneId) {
    engine::log().info("{}", callbackLine(zoneId, "OnClose", provider, adType));
    isShowingAd = false;
}

void AdsManagerQM::OnError(const std::string& description, int32_t type, const std::string& zoneId) {
    engine::log().info("QMMEDIATIONCALLBACKS-->{} OnError {}Ad Type {}", zoneId, description,
                       AdsManager::adTypeName(type));
}

void AdsManagerQM::OnClick(int32_t adType, const std::string& provider, const std::string& zoneId) {
    engine::log().info("{}", callbackLine(zoneId, "OnClick", provider, adType));
}

void AdsManagerQM::OnReward(int32_t adType, const std::string& provider, const std::string& zoneId) {
    engine::log().info("{}", callbackLine(zoneId, "OnReward", provider, adType));
    if (_rewardedCallback) _rewardedCallback();
}

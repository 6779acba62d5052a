/*
 * Decides when an ad may appear and passes the request to the mediation service. awake picks the
 * app key and start uses it, so awake has to run first. Show requests from the game, the timed
 * loop, the return from the background and the first-load callback all go through shownAt, which
 * wants a ready ad and an uncapped location. The full-screen flag belongs to the derived class;
 * the loop, focus and first-interstitial paths read it, and a return of focus can clear it.
 */
#include "game/ads/AdsMediationComponent.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/ads/mediation/QuindarMediation.h"
#include "game/ads/mediation/QuindarMediationAdFormats.h"

namespace {

// `ready` is an argument, so the readiness query has already run before the cap is asked about;
// neither query saves the other.
bool shownAt(const std::string& tag, int32_t type, bool ready) {
    return !QuindarMediation::isAdLocationCapped(tag, type) && ready;
}

bool interstitialShownAt(const std::string& tag) {
    return shownAt(tag, QuindarMediation::INTERSTITIAL, QuindarMediation::isInterstitialReady());
}

}  // namespace

AdsMediationComponent::AdsMediationComponent(std::string objectName, std::string appIdAndroid,
                                             std::string appIdIOS)
    : AppIdAndroid(std::move(appIdAndroid)),
      AppIdIOS(std::move(appIdIOS)),
      objectName(std::move(objectName)) {}

// A type without a name here is written as its number: 2, which no enumerator uses, gives "2".
std::string AdsMediationComponent::adTypeName(int32_t adType) {
    switch (adType) {
        case QuindarMediation::BANNER:
            return "BANNER";
        case QuindarMediation::INTERSTITIAL:
            return "INTERSTITIAL";
        case QuindarMediation::VIDEOREWARDED:
            return "VIDEOREWARDED";
        default:
            return std::to_string(adType);
    }
}

void AdsMediationComponent::logCallback(const char* what, int32_t adType, const std::string& provider,
                                        const std::string& zoneId) {
    engine::log().info("QMMEDIATIONCALLBACKS-->{} {} Provider {} Ad Type {}", zoneId, what, provider,
                       adTypeName(adType));
}

void AdsMediationComponent::logError(const std::string& description, int32_t adType,
                                     const std::string& zoneId) {
    engine::log().info("QMMEDIATIONCALLBACKS-->{} OnError {}Ad Type {}", zoneId, description,
                       adTypeName(adType));
}

void AdsMediationComponent::awake() {
    AppId = AppIdAndroid;
    engine::log().info("================ QUINDARMEDIATION: STARTING THE MEDIATION SERVICE ================");
}

void AdsMediationComponent::start() {
    gameObject().setName(objectName);
    // The one scene lives for the whole run, so the object is kept across scene changes as it is.
    InitializeAds();
    if (loopInterstitial) StartLoopInterstitial();
}

void AdsMediationComponent::onDestroy() {
    stopListening();
}

// All three formats go out in one start call; any other choice makes one call per chosen format.
// With banner and rewarded video on and interstitials off, that is two calls with one format each,
// both with this object as the delegate.
void AdsMediationComponent::InitializeAds() {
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

void AdsMediationComponent::ShowInterstitial(const std::string& tag) {
    engine::log().info("================ QUINDARMEDIATION: SHOW INTESTITIAL {} ================", tag);
    if (interstitialShownAt(tag)) QuindarMediation::ShowInterstitialWithZone(tag);
}

void AdsMediationComponent::ShowBanner(const std::string& tag) {
    engine::log().info("================ QUINDARMEDIATION: SHOW BANNER ================");
    if (shownAt(tag, QuindarMediation::BANNER, QuindarMediation::isBannerReady()))
        QuindarMediation::ShowBannerWithZone(tag, QuindarMediationBannerSettings::SMART_BOTTOM);
}

void AdsMediationComponent::HideBanner() {
    engine::log().info("================ QUINDARMEDIATION: HIDE BANNER ================");
    QuindarMediation::HideBanner();
}

void AdsMediationComponent::showRewardedVideo(const std::string& tag, std::function<void()> callback) {
    if (!shownAt(tag, QuindarMediation::VIDEOREWARDED, QuindarMediation::isRewardedVideoReady())) return;
    // Stored before the show request, so a reward cannot arrive ahead of it. A refused request has
    // returned above and leaves the earlier callback in place.
    _rewardedCallback = std::move(callback);
    QuindarMediation::ShowVideoRewardedWithZone(tag);
}

bool AdsMediationComponent::isAdCapped(const std::string& tag, int32_t type) {
    return QuindarMediation::isAdLocationCapped(tag, type);
}

bool AdsMediationComponent::isRewardedVideoReadyToShow() {
    return QuindarMediation::isRewardedVideoReady();
}

void AdsMediationComponent::StartLoopInterstitial() {
    // Without this a second call would leave two loops running, each with its own timer.
    stopAllRoutines();
    startRoutine(CInterstitialByTime());
}

// Waits before each try, so with 60 the tries come about 60 and 120 game seconds after the start.
// A try that meets a full-screen ad, a cap or no ready ad is skipped, and the next one waits the
// full time again. timeToShowAd is read anew each round.
engine::Routine AdsMediationComponent::CInterstitialByTime() {
    for (;;) {
        co_await engine::WaitForSeconds{timeToShowAd};
        if (!fullScreenAdShowing() && interstitialShownAt("by-time")) ShowInterstitial("by-time");
    }
}

void AdsMediationComponent::InitMediationTest() {
    engine::log().info("================ QUINDARMEDIATION: INIT MEDIATION TEST ================");
    QuindarMediation::InitTest(AppId);
}

void AdsMediationComponent::onApplicationFocus(bool focused) {
    if (!interstitialOnFocus || !focused) return;
    // With the flag set, this focus event is spent on clearing it, and the next return tries the
    // interstitial. Otherwise closing one ad could bring up another.
    if (fullScreenAdShowing()) {
        fullScreenAdShowing() = false;  // the focus came back from an ad
        return;
    }
    engine::log().info("=============== QUINDARMEDIATION: ON APPLICATION FOCUS =====================");
    const char* tag = "back-to-game-from-background";
    if (interstitialShownAt(tag)) QuindarMediation::ShowInterstitialWithZone(tag);
}

void AdsMediationComponent::OnMediationInit(bool init) {
    engine::log().info("MediationInitiated {}", init ? "True" : "False");
    initialized = init;
}

void AdsMediationComponent::OnMediationLoaded(int32_t adType) {
    engine::log().info("============== ON MEDIATION LOAD ================");
    engine::log().info("QMMEDIATIONCALLBACKS-->OnLoad {}", adTypeName(adType));
    // An interstitial that loads while a full-screen ad is up leaves showFirstAd set, so a later
    // load tries again.
    if (showFirstAd && adType == QuindarMediation::INTERSTITIAL && !fullScreenAdShowing()) {
        engine::log().info("============== QUINDARMEDIATION: show first ad ================");
        if (interstitialShownAt("KORVA-first-ad"))
            QuindarMediation::ShowInterstitialWithZone("KORVA-first-ad");
        // Cleared even when the location was capped: there is one try, not one guaranteed showing.
        showFirstAd = false;
    }
    // A banner load reported before a successful start leaves the flag set for a later load.
    if (showFirstBanner && adType == QuindarMediation::BANNER && initialized) {
        engine::log().info("show first banner");
        ShowBanner("KORVA-first-banner");
        showFirstBanner = false;
    }
    engine::log().info(" onLoaded");
}

void AdsMediationComponent::OnClick(int32_t adType, const std::string& provider, const std::string& zoneId) {
    logCallback("OnClick", adType, provider, zoneId);
}

#include "game/ads/AdsManager.h"

#include <cmath>

#include "engine/app/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Time.h"
#include "game/ads/mediation/QuindarMediation.h"
#include "game/ads/mediation/QuindarMediationAdFormats.h"
#include "game/core/GameplayData.h"
#include "game/events/EventManager.h"
#include "game/persistence/Database.h"
#include "game/platform/AppEventHandler.h"

namespace {

std::string callbackLine(const std::string& zoneId, const char* what, const std::string& provider,
                         int32_t type) {
    return "QMMEDIATIONCALLBACKS-->" + zoneId + " " + what + " Provider " + provider + " Ad Type " +
           AdsManager::adTypeName(type);
}

}  // namespace

AdsManager* AdsManager::Instance() {
    return instance;
}

std::string AdsManager::adTypeName(int32_t adType) {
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

void AdsManager::awake() {
    if (instance == nullptr) instance = this;
    AppId = AppIdAndroid;
    engine::log().info("================ QUINDARMEDIATION: STARTING THE MEDIATION SERVICE ================");
    EventManager::EndRace.subscribe(this, &AdsManager::endRaceHandler);
}

void AdsManager::start() {
    EventManager::OnInitGameCenter();
    gameObject().setName("AdsManager");
    // The one scene lives for the whole run, so the object is kept across scene changes as it is.
    InitializeAds();
    if (loopInterstitial) StartLoopInterstitial();
}

void AdsManager::onDestroy() {
    stopListening();
    EventManager::EndRace.unsubscribe(this, &AdsManager::endRaceHandler);
    if (instance == this) instance = nullptr;
}

void AdsManager::InitializeAds() {
    QuindarMediation::SetUserConsent(false);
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

void AdsManager::ShowInterstitial(const std::string& tag) {
    engine::log().info("================ QUINDARMEDIATION: SHOW INTESTITIAL {} ================", tag);
    if (!QuindarMediation::isAdLocationCapped(tag, QuindarMediation::INTERSTITIAL) &&
        QuindarMediation::isInterstitialReady())
        QuindarMediation::ShowInterstitialWithZone(tag);
}

void AdsManager::ShowBanner(const std::string& tag) {
    if (needsCameraResize && isTablet()) {
        lastBannerRect = {0.0f, 0.0f, 0.0f, 150.0f};
        haveToChangeCameras = true;
    }
    engine::log().info("================ QUINDARMEDIATION: SHOW BANNER ================");
    if (!QuindarMediation::isAdLocationCapped(tag, QuindarMediation::BANNER) &&
        QuindarMediation::isBannerReady())
        QuindarMediation::ShowBannerWithZone(tag, QuindarMediationBannerSettings::SMART_BOTTOM);
}

void AdsManager::HideBanner() {
    engine::log().info("================ QUINDARMEDIATION: HIDE BANNER ================");
    QuindarMediation::HideBanner();
}

void AdsManager::ShowPromotion(bool showBeforeTutorial) {
    if (AppEventHandler::IsiOSorAndroid() && (Database::LoadTutorialDone() || showBeforeTutorial) &&
        !showingAd)
        ShowInterstitial("main-menu");
}

void AdsManager::ShowIncentiviced(const std::string& id, std::function<void()> callback) {
    if (QuindarMediation::isAdLocationCapped(id, QuindarMediation::VIDEOREWARDED) ||
        !QuindarMediation::isRewardedVideoReady())
        return;
    _rewardedCallback = std::move(callback);
    QuindarMediation::ShowVideoRewardedWithZone(id);
}

bool AdsManager::isAdCapped(const std::string& tag, int32_t type) {
    return QuindarMediation::isAdLocationCapped(tag, type);
}

bool AdsManager::isRewardedVideoReadyToShow() {
    return QuindarMediation::isRewardedVideoReady();
}

void AdsManager::StartLoopInterstitial() {
    stopAllRoutines();
    startRoutine(CInterstitialByTime());
}

engine::Routine AdsManager::CInterstitialByTime() {
    for (;;) {
        co_await engine::WaitForSeconds{timeToShowAd};
        if (!showingAd && !QuindarMediation::isAdLocationCapped("by-time", QuindarMediation::INTERSTITIAL) &&
            QuindarMediation::isInterstitialReady())
            ShowInterstitial("by-time");
    }
}

void AdsManager::InitMediationTest() {
    engine::log().info("================ QUINDARMEDIATION: INIT MEDIATION TEST ================");
    QuindarMediation::InitTest(AppId);
}

bool AdsManager::isTablet() {
    const float dpi = engine::Screen::dpi();
    if (dpi <= 0.0f) return false;  // a display that gives no density counts as a phone
    const float width = static_cast<float>(engine::Screen::width()) / dpi;
    const float height = static_cast<float>(engine::Screen::height()) / dpi;
    return std::sqrt(width * width + height * height) >= 6.5f;
}

void AdsManager::update() {
    if (!haveToChangeCameras) return;
    haveToChangeCameras = false;
    ChangeCamerasRect(lastBannerRect);
}

void AdsManager::ChangeCamerasRect(const Rect& rect) {
    engine::log().info("ChangeCamerasRect --- {}", rect.height);
    engine::ViewportRect viewport;  // the full screen
    const int screenHeight = engine::Screen::height();
    if (rect.height > 0.0f && screenHeight > 0) {
        viewport.y = rect.height / static_cast<float>(screenHeight);
        engine::log().info("New y-axis height of cameras: {}", viewport.y);
    }
    // Cameras drawing into a render texture (the racer preview) are not on the screen the banner covers.
    for (engine::Camera* camera : engine::Camera::all())
        if (camera->gameObject().tag() != BLACK_CAMERA_TAG && !camera->targetTexture) camera->rect = viewport;
}

void AdsManager::onApplicationFocus(bool focused) {
    if (!interstitialOnFocus || !focused) return;
    if (showingAd) {
        showingAd = false;  // the focus came back from an ad
        return;
    }
    engine::log().info("=============== QUINDARMEDIATION: ON APPLICATION FOCUS =====================");
    const char* tag = "back-to-game-from-background";
    if (!QuindarMediation::isAdLocationCapped(tag, QuindarMediation::INTERSTITIAL) &&
        QuindarMediation::isInterstitialReady())
        QuindarMediation::ShowInterstitialWithZone(tag);
}

void AdsManager::endRaceHandler(void*, EventArgs&) {
    if (!doubleCoins) ShowPromotion(false);
    doubleCoins = false;
}

void AdsManager::OnMediationInit(bool init) {
    engine::log().info("MediationInitiated {}", init ? "True" : "False");
    initialized = init;
}

void AdsManager::OnMediationLoaded(int32_t adType) {
    engine::log().info("============== ON MEDIATION LOAD ================");
    engine::log().info("QMMEDIATIONCALLBACKS-->OnLoad {}", adTypeName(adType));
    if (showFirstAd && adType == QuindarMediation::INTERSTITIAL && !showingAd) {
        engine::log().info("============== QUINDARMEDIATION: show first ad ================");
        if (!QuindarMediation::isAdLocationCapped("KORVA-first-ad", QuindarMediation::INTERSTITIAL) &&
            QuindarMediation::isInterstitialReady())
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

void AdsManager::OnShow(int32_t adType, const std::string& provider, const std::string& zoneId) {
    engine::log().info("{}", callbackLine(zoneId, "OnShow", provider, adType));
    if (adType == QuindarMediation::BANNER) return;
    showingAd = true;
    if (engine::MainThread::isCurrent()) {
        freezeClockAndAudio();
        return;
    }
    // The clock and the audio belong to the main thread. Its next frame applies the freeze before
    // it counts any time; a close that came first has cleared the flag, and then nothing is frozen.
    engine::MainThread::post([] {
        if (AdsManager* manager = Instance(); manager && showingAd) manager->freezeClockAndAudio();
    });
}

void AdsManager::freezeClockAndAudio() {
    if (Database::LoadSound()) EventManager::OnPauseAudioListener();
    engine::Time::setTimeScale(0.0f);
}

void AdsManager::restoreClockAndAudio() {
    if (Database::LoadSound()) EventManager::OnUnpauseAudioListener();
    engine::Time::setTimeScale(1.0f);
}

void AdsManager::OnClose(int32_t adType, const std::string&, const std::string&) {
    showingAd = false;
    if (adType == QuindarMediation::INTERSTITIAL && firstAd) {
        EventManager::OnInitGameCenter();
        firstAd = false;
    }
    // A completed video has already continued the race through its reward.
    if (adType == QuindarMediation::VIDEOREWARDED && panels.saveMeOpen()) EventManager::OnDeadEnd();
    restoreClockAndAudio();
}

void AdsManager::OnError(const std::string& description, int32_t type, const std::string& zoneId) {
    engine::log().info("QMMEDIATIONCALLBACKS-->{} OnError {}Ad Type {}", zoneId, description,
                       adTypeName(type));
    if (type == QuindarMediation::VIDEOREWARDED && panels.saveMeOpen()) EventManager::OnDeadEnd();
    if (type == QuindarMediation::INTERSTITIAL && firstAd) {
        EventManager::OnInitGameCenter();
        firstAd = false;
    }
    showingAd = false;
    engine::Time::setTimeScale(1.0f);
    if (Database::LoadSound()) EventManager::OnUnpauseAudioListener();
}

void AdsManager::OnClick(int32_t adType, const std::string& provider, const std::string& zoneId) {
    engine::log().info("{}", callbackLine(zoneId, "OnClick", provider, adType));
}

void AdsManager::OnReward(int32_t adType, const std::string& provider, const std::string& zoneId) {
    engine::log().info("{}", callbackLine(zoneId, "OnReward", provider, adType));
    if (_rewardedCallback) {
        // It stays registered for later rewards; the close restores the clock and the audio.
        _rewardedCallback();
        return;
    }
    if (!GameplayData::Offgame() && panels.saveMeOpen()) {
        EventManager::OnSaveMe();
        panels.openGameplay();
    } else if (panels.scoreOpen()) {
        EventManager::OnDoubleScoreCoins();
        doubleCoins = true;
    }
    engine::Time::setTimeScale(1.0f);
    if (Database::LoadSound()) EventManager::OnUnpauseAudioListener();
}

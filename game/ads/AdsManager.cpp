/*
 * Ties the game's state to the life of an ad. OnShow marks a full-screen ad and stops the clock
 * and audio, and OnClose, OnError or a reward without a callback starts them again. The end of a
 * race leads through endRaceHandler to ShowPromotion, unless a video has just doubled the coins.
 * Camera changes for a banner are noted in ShowBanner and carried out by update() on a later
 * frame. The flags showingAd, firstAd and doubleCoins link these callbacks.
 */
#include "game/ads/AdsManager.h"

#include <cmath>

#include "engine/app/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Time.h"
#include "game/ads/mediation/QuindarMediation.h"
#include "game/core/GameplayData.h"
#include "game/events/EventManager.h"
#include "game/persistence/Database.h"
#include "game/platform/AppEventHandler.h"

AdsManager* AdsManager::Instance() {
    return instance;
}

// The first instance to wake keeps the role; a later one does not replace it.
void AdsManager::awake() {
    if (instance == nullptr) instance = this;
    AdsMediationComponent::awake();
    EventManager::EndRace.subscribe(this, &AdsManager::endRaceHandler);
}

void AdsManager::start() {
    EventManager::OnInitGameCenter();
    // Consent has to be set before the base start below.
    QuindarMediation::SetUserConsent(false);
    AdsMediationComponent::start();
}

void AdsManager::onDestroy() {
    AdsMediationComponent::onDestroy();
    // Mirrors the subscription in awake(), so the event does not call a destroyed object. Only the
    // registered instance clears the pointer, so destroying a second one leaves the first
    // reachable.
    EventManager::EndRace.unsubscribe(this, &AdsManager::endRaceHandler);
    if (instance == this) instance = nullptr;
}

void AdsManager::ShowBanner(const std::string& tag) {
    if (needsCameraResize && isTablet()) {
        lastBannerRect = {0.0f, 0.0f, 0.0f, 150.0f};
        haveToChangeCameras = true;
    }
    AdsMediationComponent::ShowBanner(tag);
}

void AdsManager::ShowPromotion(bool showBeforeTutorial) {
    // Before the tutorial is done, only a caller passing true gets the ad. The showingAd test
    // keeps a second ad from being asked for over the first.
    if (AppEventHandler::IsiOSorAndroid() && (Database::LoadTutorialDone() || showBeforeTutorial) &&
        !showingAd)
        ShowInterstitial("main-menu");
}

void AdsManager::ShowIncentiviced(const std::string& id, std::function<void()> callback) {
    showRewardedVideo(id, std::move(callback));
}

bool AdsManager::isTablet() {
    const float dpi = engine::Screen::dpi();
    if (dpi <= 0.0f) return false;  // a display that gives no density counts as a phone
    const float width = static_cast<float>(engine::Screen::width()) / dpi;
    const float height = static_cast<float>(engine::Screen::height()) / dpi;
    // Compares the screen diagonal in inches. 2048 x 1536 at 264 dpi is about 7.8 by 5.8, a
    // diagonal of 9.7, so a tablet; 1920 x 1080 at 400 dpi gives 5.5, a phone.
    return std::sqrt(width * width + height * height) >= 6.5f;
}

void AdsManager::update() {
    if (!haveToChangeCameras) return;
    // Cleared first, so each request moves the cameras once and not on every frame.
    haveToChangeCameras = false;
    ChangeCamerasRect(lastBannerRect);
}

void AdsManager::ChangeCamerasRect(const Rect& rect) {
    engine::log().info("ChangeCamerasRect --- {}", rect.height);
    engine::ViewportRect viewport;  // the full screen
    const int screenHeight = engine::Screen::height();
    if (rect.height > 0.0f && screenHeight > 0) {
        // The viewport works in fractions of the screen, so the banner's pixels are divided by its
        // height: 150 on 1536 gives about 0.098. A banner height of zero leaves the full view.
        viewport.y = rect.height / static_cast<float>(screenHeight);
        engine::log().info("New y-axis height of cameras: {}", viewport.y);
    }
    // Cameras drawing into a render texture (the racer preview) are not on the screen the banner covers.
    for (engine::Camera* camera : engine::Camera::all())
        if (camera->gameObject().tag() != BLACK_CAMERA_TAG && !camera->targetTexture) camera->rect = viewport;
}

// A race whose coins were doubled by a video gets no interstitial. The flag is cleared either way,
// so the skip lasts for one race.
void AdsManager::endRaceHandler(void*, EventArgs&) {
    if (!doubleCoins) ShowPromotion(false);
    doubleCoins = false;
}

void AdsManager::OnShow(int32_t adType, const std::string& provider, const std::string& zoneId) {
    logCallback("OnShow", adType, provider, zoneId);
    if (adType == QuindarMediation::BANNER) return;
    // Set before the thread check, so the flag is already up when the posted task reads it.
    showingAd = true;
    if (engine::MainThread::isCurrent()) {
        freezeClockAndAudio();
        return;
    }
    // The clock and the audio belong to the main thread. Its next frame applies the freeze before
    // it counts any time; a close that came first has cleared the flag, and then nothing is frozen.
    engine::MainThread::post([] {
        // The instance is looked up when the task runs, not captured when it is posted, because
        // the manager may have been destroyed in between.
        if (AdsManager* manager = Instance(); manager && showingAd) manager->freezeClockAndAudio();
    });
}

void AdsManager::freezeClockAndAudio() {
    // The audio event depends on the player's sound setting; the clock stops regardless.
    if (Database::LoadSound()) EventManager::OnPauseAudioListener();
    engine::Time::setTimeScale(0.0f);
}

void AdsManager::restoreClockAndAudio() {
    if (Database::LoadSound()) EventManager::OnUnpauseAudioListener();
    // The scale becomes 1, whatever it was before the ad.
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
    // Comes last, so the handlers of the events above run before the clock is started again.
    restoreClockAndAudio();
}

// A failed ad settles what a closed one would: a rewarded video ends the open save-me offer, and a
// first interstitial no longer counts as pending.
void AdsManager::OnError(const std::string& description, int32_t type, const std::string& zoneId) {
    logError(description, type, zoneId);
    if (type == QuindarMediation::VIDEOREWARDED && panels.saveMeOpen()) EventManager::OnDeadEnd();
    if (type == QuindarMediation::INTERSTITIAL && firstAd) {
        EventManager::OnInitGameCenter();
        firstAd = false;
    }
    showingAd = false;
    restoreClockAndAudio();
}

void AdsManager::OnReward(int32_t adType, const std::string& provider, const std::string& zoneId) {
    logCallback("OnReward", adType, provider, zoneId);
    // A registered callback takes the whole reward, so neither panel branch below runs.
    if (_rewardedCallback) {
        // It stays registered for later rewards; the close restores the clock and the audio.
        _rewardedCallback();
        return;
    }
    // Without a callback, the open panel decides what the reward is: save-me during a race
    // continues it, and the score panel doubles the coins. With neither open, only the clock and
    // audio are restored.
    if (!GameplayData::Offgame() && panels.saveMeOpen()) {
        EventManager::OnSaveMe();
        panels.openGameplay();
    } else if (panels.scoreOpen()) {
        EventManager::OnDoubleScoreCoins();
        // Read by endRaceHandler, which then skips the interstitial.
        doubleCoins = true;
    }
    restoreClockAndAudio();
}

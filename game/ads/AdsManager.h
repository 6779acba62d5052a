// The game's door to the ads-mediation service: starts it with consent and formats, shows the
// first interstitial and banner once loaded, interstitials at the end of a race, on a timer and
// on the return from the background, and rewarded videos on request (continue, double coins).
// While a full-screen ad is on screen the game clock is frozen and the audio paused. On tablets
// it can move the cameras above the bottom banner, leaving the "BlackCamera" its full view.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Camera.h"
#include "game/ads/AdsPanels.h"
#include "game/ads/mediation/QuindarMediationDelegate.h"
#include "game/events/EventArgs.h"

class AdsManager : public engine::Behaviour, public QuindarMediationDelegate {
public:
    static constexpr const char* BLACK_CAMERA_TAG = "BlackCamera";

    // The area of the screen a banner takes, in pixels (only the height is used).
    struct Rect {
        float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    };

    // Settings. The two keys are placeholders of the right form: a release build sets the app
    // keys the mediation service issued for it (they are public identifiers, never logged).
    std::string AppId;
    std::string AppIdAndroid = "5f3c9a1e7b2d4c6e8a0f1b3d";
    std::string AppIdIOS = "7a1e3c5b9d2f4a6c8e0b2d4f";  // not read at start-up
    bool loopInterstitial = false;
    float timeToShowAd = 60.0f;  // seconds of game time between timed interstitials
    bool interstitialOnFocus = false;
    bool firstAd = true;          // the first interstitial has not yet closed or failed
    bool showFirstAd = true;      // the first-load interstitial is still to be tried
    bool showFirstBanner = true;  // the first-load banner is still to be shown
    bool initialLoadBanner = true;
    bool initialLoadInterstitial = true;
    bool initialLoadRewarded = true;
    bool needsCameraResize = false;
    std::function<void()> _rewardedCallback;
    Rect lastBannerRect{0.0f, 0.0f, 0.0f, 150.0f};
    bool haveToChangeCameras = false;
    bool initialized = false;  // the service reported a successful start

    AdsPanels panels;

    static inline std::atomic<bool> showingAd{false};  // a full-screen ad is on screen
    static inline bool doubleCoins = false;            // the coins were just doubled by a video

    static AdsManager* Instance();

    void ShowInterstitial(const std::string& tag);
    void ShowBanner(const std::string& tag);
    void HideBanner();
    void ShowPromotion(bool showBeforeTutorial);
    // Shows a rewarded video at `id` when it is ready and not capped, and keeps `callback` for its
    // reward; otherwise nothing happens.
    void ShowIncentiviced(const std::string& id, std::function<void()> callback);
    bool isAdCapped(const std::string& tag, int32_t type);
    bool isRewardedVideoReadyToShow();
    void StartLoopInterstitial();
    void InitMediationTest();
    static bool isTablet();

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;
    void onApplicationFocus(bool focused) override;

    void OnMediationInit(bool init) override;
    void OnMediationLoaded(int32_t adType) override;
    void OnError(const std::string& description, int32_t type, const std::string& zoneId) override;
    void OnClick(int32_t adType, const std::string& provider, const std::string& zoneId) override;
    void OnClose(int32_t adType, const std::string& provider, const std::string& zoneId) override;
    // Safe on any thread: the flag is set at once; the clock freeze and the audio pause are
    // handed to the main thread, which applies them before its next frame counts any time.
    void OnShow(int32_t adType, const std::string& provider, const std::string& zoneId) override;
    void OnReward(int32_t adType, const std::string& provider, const std::string& zoneId) override;

    void endRaceHandler(void* sender, EventArgs& args);

    // The ad type as the log lines write it: "BANNER", "INTERSTITIAL", "VIDEOREWARDED".
    static std::string adTypeName(int32_t adType);

private:
    void InitializeAds();
    void ChangeCamerasRect(const Rect& rect);
    engine::Routine CInterstitialByTime();
    // The end of a full-screen ad: clock running, audio back when the sound is on.
    void restoreClockAndAudio();
    void freezeClockAndAudio();

    static inline AdsManager* instance = nullptr;
};

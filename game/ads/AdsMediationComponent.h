// What both ads components do with the mediation service: the settings, the start-up of the
// formats, showing an ad at a tag when the location is not capped and an ad is ready, the first
// interstitial and banner once loaded, the timed interstitial loop, the interstitial on the return
// from the background, and the callbacks' log lines. What happens around a full-screen ad (the
// clock, the audio, the race) is each component's own.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "game/ads/mediation/QuindarMediationDelegate.h"

class AdsMediationComponent : public engine::Behaviour, public QuindarMediationDelegate {
public:
    std::string AppId;
    std::string AppIdAndroid;
    std::string AppIdIOS;  // not read at start-up
    bool loopInterstitial = false;
    float timeToShowAd = 60.0f;  // seconds of game time between timed interstitials
    bool interstitialOnFocus = false;
    bool showFirstAd = true;      // the first-load interstitial is still to be tried
    bool showFirstBanner = true;  // the first-load banner is still to be shown
    bool initialLoadBanner = true;
    bool initialLoadInterstitial = true;
    bool initialLoadRewarded = true;
    std::function<void()> _rewardedCallback;
    bool initialized = false;  // the service reported a successful start

    void ShowInterstitial(const std::string& tag);
    virtual void ShowBanner(const std::string& tag);
    void HideBanner();
    bool isAdCapped(const std::string& tag, int32_t type);
    bool isRewardedVideoReadyToShow();
    void StartLoopInterstitial();
    void InitMediationTest();

    void awake() override;
    // Names the object, starts the service and, when asked, the timed loop.
    void start() override;
    void onDestroy() override;
    void onApplicationFocus(bool focused) override;

    void OnMediationInit(bool init) override;
    void OnMediationLoaded(int32_t adType) override;
    void OnClick(int32_t adType, const std::string& provider, const std::string& zoneId) override;

    // The ad type as the log lines write it: "BANNER", "INTERSTITIAL", "VIDEOREWARDED".
    static std::string adTypeName(int32_t adType);

protected:
    // `objectName` names the component's scene object at start; the keys are the defaults.
    AdsMediationComponent(std::string objectName, std::string appIdAndroid, std::string appIdIOS);

    // The flag that a full-screen ad is on screen: no interstitial of our own is started over it.
    virtual std::atomic<bool>& fullScreenAdShowing() = 0;

    // Shows a rewarded video at `tag` when it is ready and not capped, and keeps `callback` for
    // its reward; otherwise nothing happens.
    void showRewardedVideo(const std::string& tag, std::function<void()> callback);

    static void logCallback(const char* what, int32_t adType, const std::string& provider,
                            const std::string& zoneId);
    static void logError(const std::string& description, int32_t adType, const std::string& zoneId);

private:
    void InitializeAds();
    engine::Routine CInterstitialByTime();

    std::string objectName;
};

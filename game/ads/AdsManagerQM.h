// The plain ads component: the same start-up and showing of the mediation service as AdsManager
// without the game's rules (no clock freeze, no audio events, no end of race, no consent call).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "game/ads/mediation/QuindarMediationDelegate.h"

class AdsManagerQM : public engine::Behaviour, public QuindarMediationDelegate {
public:
    std::string AppId;
    std::string AppIdAndroid;
    std::string AppIdIOS;
    bool loopInterstitial = false;
    float timeToShowAd = 60.0f;
    bool interstitialOnFocus = false;
    bool showFirstAd = true;
    bool showFirstBanner = true;
    bool initialLoadBanner = true;
    bool initialLoadInterstitial = true;
    bool initialLoadRewarded = true;
    std::function<void()> _rewardedCallback;
    bool initialized = false;

    bool IsShowingAd() const { return isShowingAd; }

    void ShowInterstitial(const std::string& tag);
    void ShowBanner(const std::string& tag);
    void HideBanner();
    void ShowVideoReward(const std::string& tag, std::function<void()> callback);
    bool isAdCapped(const std::string& tag, int32_t type);
    bool isRewardedVideoReadyToShow();
    void StartLoopInterstitial();
    void InitMediationTest();
    // Starts only the rewarded-video format.
    void initVideoRewarded(const std::string& appId);

    void awake() override;
    void start() override;
    void onDestroy() override;
    void onApplicationFocus(bool focused) override;

    void OnMediationInit(bool init) override;
    void OnMediationLoaded(int32_t adType) override;
    void OnError(const std::string& description, int32_t type, const std::string& zoneId) override;
    void OnClick(int32_t adType, const std::string& provider, const std::string& zoneId) override;
    void OnClose(int32_t adType, const std::string& provider, const std::string& zoneId) override;
    void OnShow(int32_t adType, const std::string& provider,
                const std::string& zoneId) override;  // any thread
    void OnReward(int32_t adType, const std::string& provider, const std::string& zoneId) override;

private:
    void InitializeAds();
    engine::Routine CInterstitialByTime();

    std::atomic<bool> isShowingAd{false};
};

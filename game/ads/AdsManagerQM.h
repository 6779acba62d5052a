// The plain ads component: the same start-up and showing of the mediation service as AdsManager
// without the game's rules (no clock freeze, no audio events, no end of race, no consent call).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "game/ads/AdsMediationComponent.h"

class AdsManagerQM : public AdsMediationComponent {
public:
    AdsManagerQM() : AdsMediationComponent("AdsManagerQM", "", "") {}

    bool IsShowingAd() const { return isShowingAd; }

    void ShowVideoReward(const std::string& tag, std::function<void()> callback);
    // Starts only the rewarded-video format.
    void initVideoRewarded(const std::string& appId);

    void OnError(const std::string& description, int32_t type, const std::string& zoneId) override;
    void OnClose(int32_t adType, const std::string& provider, const std::string& zoneId) override;
    void OnShow(int32_t adType, const std::string& provider,
                const std::string& zoneId) override;  // any thread
    void OnReward(int32_t adType, const std::string& provider, const std::string& zoneId) override;

protected:
    std::atomic<bool>& fullScreenAdShowing() override { return isShowingAd; }

private:
    std::atomic<bool> isShowingAd{false};
};

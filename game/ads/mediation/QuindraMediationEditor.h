// The mediation service on a desktop: every request writes its name to the log and nothing
// else happens; every query answers false, so no ad is ever ready.
#pragma once

#include "game/ads/mediation/QuindarMediationObject.h"

class QuindraMediationEditor final : public QuindarMediationObject {
public:
    void InitQuindarWithAppId(const std::string& appId, QuindarMediationDelegate* delegateObject,
                              const std::vector<std::string>& adFormats) override;
    void ShowBannerWithZoneId(const std::string& zoneId,
                              const QuindarMediationBannerSettings& bannerSettings) override;
    void ShowInterstitialWithZoneId(const std::string& zoneId) override;
    void ShowVideoRewardedWithZoneId(const std::string& zoneId) override;
    bool IsBannerReady() override { return false; }
    bool IsInterstitialReady() override { return false; }
    bool IsRewardedVideoReady() override { return false; }
    bool IsAdLocationCapped(const std::string& adLocation, int32_t adType) override;
    void SetLogging(bool status) override;
    void SetUserConsent(bool consent) override;
    void InitTest(const std::string& appId) override;
    void Hide() override;
};

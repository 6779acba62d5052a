// One platform's side of the mediation service: the phone's native bridge or the desktop stub.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/ads/mediation/QuindarMediationBannerSettings.h"

class QuindarMediationDelegate;

class QuindarMediationObject {
public:
    virtual ~QuindarMediationObject() = default;

    // `delegateObject` may be null: a later start keeps the listener of an earlier one.
    virtual void InitQuindarWithAppId(const std::string& appId, QuindarMediationDelegate* delegateObject,
                                      const std::vector<std::string>& adFormats) = 0;
    virtual void ShowBannerWithZoneId(const std::string& zoneId,
                                      const QuindarMediationBannerSettings& bannerSettings) = 0;
    virtual void ShowInterstitialWithZoneId(const std::string& zoneId) = 0;
    virtual void ShowVideoRewardedWithZoneId(const std::string& zoneId) = 0;
    virtual bool IsBannerReady() = 0;
    virtual bool IsInterstitialReady() = 0;
    virtual bool IsRewardedVideoReady() = 0;
    virtual bool IsAdLocationCapped(const std::string& adLocation, int32_t adType) = 0;
    virtual void SetLogging(bool status) = 0;
    virtual void SetUserConsent(bool consent) = 0;
    virtual void InitTest(const std::string& appId) = 0;
    virtual void Hide() = 0;
};

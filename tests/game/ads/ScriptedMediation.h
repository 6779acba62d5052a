// A mediation service for the ads manager's rules, scripted by the test: it writes down every
// request, answers readiness and capping from what the test set, and calls nothing back (the
// test plays the service's callbacks itself, on the main thread as the dispatcher delivers them).
#pragma once

#include <set>
#include <string>
#include <vector>

#include "game/ads/mediation/QuindarMediationObject.h"

class ScriptedMediation final : public QuindarMediationObject {
public:
    void InitQuindarWithAppId(const std::string& appId, QuindarMediationDelegate* delegate,
                              const std::vector<std::string>& adFormats) override {
        std::string formats;
        for (const auto& format : adFormats)
            formats += (formats.empty() ? "" : ",") + format;
        calls.push_back("init " + appId + " " + formats);
        if (delegate) delegateObject = delegate;
    }
    void ShowBannerWithZoneId(const std::string& zoneId,
                              const QuindarMediationBannerSettings& settings) override {
        calls.push_back("showBanner " + zoneId + " " + std::to_string(static_cast<int>(settings.size)) + " " +
                        std::to_string(static_cast<int>(settings.position)));
    }
    void ShowInterstitialWithZoneId(const std::string& zoneId) override {
        calls.push_back("showInterstitial " + zoneId);
    }
    void ShowVideoRewardedWithZoneId(const std::string& zoneId) override {
        calls.push_back("showRewardedVideo " + zoneId);
    }
    bool IsBannerReady() override { return bannerReady; }
    bool IsInterstitialReady() override { return interstitialReady; }
    bool IsRewardedVideoReady() override { return rewardedReady; }
    bool IsAdLocationCapped(const std::string& adLocation, int32_t) override {
        return capped.count(adLocation) > 0;
    }
    void SetLogging(bool status) override {
        calls.push_back(std::string("setLogging ") + (status ? "on" : "off"));
    }
    void SetUserConsent(bool consent) override {
        calls.push_back(std::string("setUserConsent ") + (consent ? "yes" : "no"));
    }
    void InitTest(const std::string& appId) override { calls.push_back("initTest " + appId); }
    void Hide() override { calls.push_back("hideBanner"); }

    // The requests that showed something, in order.
    std::vector<std::string> shows() const {
        std::vector<std::string> found;
        for (const auto& call : calls)
            if (call.rfind("show", 0) == 0) found.push_back(call);
        return found;
    }

    std::vector<std::string> calls;
    bool bannerReady = true;
    bool interstitialReady = true;
    bool rewardedReady = true;
    std::set<std::string> capped;
    QuindarMediationDelegate* delegateObject = nullptr;
};

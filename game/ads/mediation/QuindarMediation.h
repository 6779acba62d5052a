// The game's entry to the ads-mediation service: start it, show banners, interstitials and
// rewarded videos at named locations, ask about readiness and capping, switch logging, declare
// consent. Behind it one platform object (QuindarMediationFactory), made on first need. Main
// thread only, except bannerSize, which the service's show callback writes from its own thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/ads/mediation/QuindarMediationBannerSettings.h"
#include "game/ads/mediation/QuindarMediationObject.h"

class QuindarMediationDelegate;

class QuindarMediation {
public:
    enum AdTypes : int32_t { BANNER = 0, INTERSTITIAL = 1, VIDEOREWARDED = 3 };

    // Width and height in pixels of the banner last shown; (0, 0) at start and after hiding.
    struct BannerSize {
        float width = 0.0f;
        float height = 0.0f;
        bool operator==(const BannerSize&) const = default;
    };

    static void InitWithAppHash(const std::string& hash, QuindarMediationDelegate* delegateObject,
                                const std::vector<std::string>& adFormats);
    static void ShowBannerWithZone(const std::string& extra,
                                   const QuindarMediationBannerSettings& bannerSettings);
    static void ShowInterstitialWithZone(const std::string& extra);
    static void ShowVideoRewardedWithZone(const std::string& extra);
    static bool isBannerReady();
    static bool isInterstitialReady();
    static bool isRewardedVideoReady();
    static bool isAdLocationCapped(const std::string& adLocation, int32_t adType);
    static void SetLogging(bool status);
    // May come before InitWithAppHash: makes what it needs.
    static void SetUserConsent(bool consent);
    static void HideBanner();
    static void InitTest(const std::string& appId);

    static BannerSize bannerSize();
    static void setBannerSize(float width, float height);  // any thread

    // The platform object, made by the factory on first need unless a host chose one here first
    // (a phone host with its own bridge, or a check of the native bridge without a phone).
    static void usePlatformObject(std::unique_ptr<QuindarMediationObject> platform);
    static QuindarMediationObject* platformObject();  // null before anything needed it
    static bool started();                            // the entry object exists
    // Forgets the entry object, its platform object and the banner size (a finished test).
    static void reset();

private:
    QuindarMediation() = default;

    static QuindarMediation& shared();  // makes sharedInstance when missing
    // The entry object, or null with the "You must call InitWithAppHash first" line.
    static QuindarMediation* startedOrLogged();
    QuindarMediationObject& platform();  // makes quindar when missing

    void InitQuindarWithAppId(const std::string& hash, QuindarMediationDelegate* delegateObject,
                              const std::vector<std::string>& adFormats);

    static std::unique_ptr<QuindarMediation> sharedInstance;
    static std::unique_ptr<QuindarMediationObject>
        chosenPlatform;  // a host's choice, before the entry object
    std::unique_ptr<QuindarMediationObject> quindar;
};

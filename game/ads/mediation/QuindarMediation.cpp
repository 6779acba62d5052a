/*
 * Forwards static calls to one platform object, owned by one entry object. Starting, consent,
 * hiding and the test start create the entry object when it is missing; showing, the queries and
 * SetLogging need it to exist, and otherwise log an error and do nothing or answer false. The
 * banner size is kept apart under its own lock and needs neither object.
 */
#include "game/ads/mediation/QuindarMediation.h"

#include <mutex>

#include "engine/core/Log.h"
#include "game/ads/mediation/QuindarMediationEvents.h"
#include "game/ads/mediation/QuindarMediationFactory.h"

std::unique_ptr<QuindarMediation> QuindarMediation::sharedInstance;
std::unique_ptr<QuindarMediationObject> QuindarMediation::chosenPlatform;

namespace {
std::mutex bannerSizeMutex;
QuindarMediation::BannerSize currentBannerSize;  // guarded by bannerSizeMutex
}  // namespace

QuindarMediation& QuindarMediation::shared() {
    // The constructor is private, so std::make_unique could not call it.
    if (!sharedInstance) sharedInstance.reset(new QuindarMediation());
    return *sharedInstance;
}

QuindarMediation* QuindarMediation::startedOrLogged() {
    // Null comes back after the log line, so each caller has to test the result.
    if (!sharedInstance) engine::log().error("You must call InitWithAppHash first");
    return sharedInstance.get();
}

QuindarMediationObject& QuindarMediation::platform() {
    // A host's choice is moved out and so used once; without one the factory decides. Later calls
    // return the same object.
    if (!quindar)
        quindar =
            chosenPlatform ? std::move(chosenPlatform) : QuindarMediationFactory::InitMediationObjects();
    return *quindar;
}

void QuindarMediation::InitWithAppHash(const std::string& hash, QuindarMediationDelegate* delegateObject,
                                       const std::vector<std::string>& adFormats) {
    QuindarMediation& entry = shared();
    // Runs on each start call, so twice when a component starts two formats singly.
    QuindarMediationEvents::Initialize();
    entry.InitQuindarWithAppId(hash, delegateObject, adFormats);
}

void QuindarMediation::InitQuindarWithAppId(const std::string& hash, QuindarMediationDelegate* delegateObject,
                                            const std::vector<std::string>& adFormats) {
    platform().InitQuindarWithAppId(hash, delegateObject, adFormats);
}

void QuindarMediation::ShowBannerWithZone(const std::string& extra,
                                          const QuindarMediationBannerSettings& bannerSettings) {
    if (auto* entry = startedOrLogged()) entry->platform().ShowBannerWithZoneId(extra, bannerSettings);
}

void QuindarMediation::ShowInterstitialWithZone(const std::string& extra) {
    if (auto* entry = startedOrLogged()) entry->platform().ShowInterstitialWithZoneId(extra);
}

void QuindarMediation::ShowVideoRewardedWithZone(const std::string& extra) {
    if (auto* entry = startedOrLogged()) entry->platform().ShowVideoRewardedWithZoneId(extra);
}

bool QuindarMediation::isBannerReady() {
    auto* entry = startedOrLogged();
    return entry && entry->platform().IsBannerReady();
}

bool QuindarMediation::isInterstitialReady() {
    auto* entry = startedOrLogged();
    return entry && entry->platform().IsInterstitialReady();
}

bool QuindarMediation::isRewardedVideoReady() {
    auto* entry = startedOrLogged();
    return entry && entry->platform().IsRewardedVideoReady();
}

bool QuindarMediation::isAdLocationCapped(const std::string& adLocation, int32_t adType) {
    auto* entry = startedOrLogged();
    // Without an entry object this says not capped, but the readiness queries then say not ready,
    // so a caller that checks both shows nothing.
    return entry && entry->platform().IsAdLocationCapped(adLocation, adType);
}

void QuindarMediation::SetLogging(bool status) {
    if (auto* entry = startedOrLogged()) entry->platform().SetLogging(status);
}

void QuindarMediation::SetUserConsent(bool consent) {
    shared().platform().SetUserConsent(consent);
}

void QuindarMediation::HideBanner() {
    QuindarMediation& entry = shared();
    // The size goes to zero before the platform is asked to hide; on Android that request is
    // posted to the UI thread, so the banner may leave the screen later.
    setBannerSize(0.0f, 0.0f);
    entry.platform().Hide();
}

void QuindarMediation::InitTest(const std::string& appId) {
    shared().platform().InitTest(appId);
}

QuindarMediation::BannerSize QuindarMediation::bannerSize() {
    // The copy is made under the lock, so width and height come from the same write.
    std::lock_guard<std::mutex> lock(bannerSizeMutex);
    return currentBannerSize;
}

void QuindarMediation::setBannerSize(float width, float height) {
    std::lock_guard<std::mutex> lock(bannerSizeMutex);
    currentBannerSize = {width, height};
}

void QuindarMediation::usePlatformObject(std::unique_ptr<QuindarMediationObject> platformObject) {
    // Once the entry object exists, the new object replaces and destroys its platform object;
    // before that it waits for platform() to take it.
    if (sharedInstance)
        sharedInstance->quindar = std::move(platformObject);
    else
        chosenPlatform = std::move(platformObject);
}

QuindarMediationObject* QuindarMediation::platformObject() {
    // Creates nothing, unlike platform().
    if (sharedInstance && sharedInstance->quindar) return sharedInstance->quindar.get();
    return chosenPlatform.get();
}

bool QuindarMediation::started() {
    return sharedInstance != nullptr;
}

void QuindarMediation::reset() {
    sharedInstance.reset();
    chosenPlatform.reset();
    setBannerSize(0.0f, 0.0f);
}

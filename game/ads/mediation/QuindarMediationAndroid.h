// The mediation service on the phone: every request goes to the service's native plug-in class
// through the engine's Java bridge. Requests that touch the screen are wrapped in a runnable and
// handed to the activity's runOnUiThread, so they return at once and run later on the UI thread;
// the readiness and capping queries run at once on the calling thread. The native objects (the
// engine's player class, its current activity, the plug-in class) are looked up once.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/ads/mediation/QuindarMediationObject.h"

class QuindarMediationListener;

class QuindarMediationAndroid final : public QuindarMediationObject {
public:
    // The class names, slash-separated; build settings.
    static const char* playerClassName();
    static const char* pluginClassName();
    static const char* listenerInterfaceName();

    QuindarMediationAndroid();
    ~QuindarMediationAndroid() override;

    void InitQuindarWithAppId(const std::string& appId, QuindarMediationDelegate* delegateObject,
                              const std::vector<std::string>& adFormats) override;
    void ShowBannerWithZoneId(const std::string& zoneId,
                              const QuindarMediationBannerSettings& settings) override;
    void ShowInterstitialWithZoneId(const std::string& zoneId) override;
    void ShowVideoRewardedWithZoneId(const std::string& zoneId) override;
    bool IsBannerReady() override;
    bool IsInterstitialReady() override;
    bool IsRewardedVideoReady() override;
    bool IsAdLocationCapped(const std::string& adLocation, int32_t adType) override;
    void SetLogging(bool status) override;
    void SetUserConsent(bool consent) override;
    void InitTest(const std::string& appId) override;
    void Hide() override;

    QuindarMediationDelegate* delegateObject = nullptr;  // the game's listener
    std::string appId;
    bool nativeObjectsFound() const;
    int lookupCount() const { return lookups; }  // how often the native objects were looked up

private:
    struct NativeObjects;
    using UiCall = std::function<void(void* env, const NativeObjects& objects)>;

    void InitAndroidVars();
    // Wraps `call` in a runnable for the activity's UI thread; `what` names it in log lines.
    void runOnUiThread(const char* what, UiCall call);
    bool isAdTypeLoaded(int32_t adType);

    std::shared_ptr<NativeObjects> natives;
    // Every listener handed to the plug-in stays alive: the plug-in may call any of them.
    std::vector<std::shared_ptr<QuindarMediationListener>> listeners;
    int lookups = 0;
};

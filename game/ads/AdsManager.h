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

#include "engine/render/Camera.h"
#include "game/ads/AdsMediationComponent.h"
#include "game/ads/AdsPanels.h"
#include "game/events/EventArgs.h"

class AdsManager : public AdsMediationComponent {
public:
    static constexpr const char* BLACK_CAMERA_TAG = "BlackCamera";

    // The area of the screen a banner takes, in pixels (only the height is used).
    struct Rect {
        float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    };

    // The two keys are placeholders of the right form: a release build sets the app keys the
    // mediation service issued for it (they are public identifiers, never logged).
    AdsManager()
        : AdsMediationComponent("AdsManager", "5f3c9a1e7b2d4c6e8a0f1b3d", "7a1e3c5b9d2f4a6c8e0b2d4f") {}

    bool firstAd = true;  // the first interstitial has not yet closed or failed
    bool needsCameraResize = false;
    Rect lastBannerRect{0.0f, 0.0f, 0.0f, 150.0f};
    bool haveToChangeCameras = false;

    AdsPanels panels;

    static inline std::atomic<bool> showingAd{false};  // a full-screen ad is on screen
    static inline bool doubleCoins = false;            // the coins were just doubled by a video

    static AdsManager* Instance();

    // On a tablet whose cameras move above the banner, also asks for that move at the next frame.
    void ShowBanner(const std::string& tag) override;
    void ShowPromotion(bool showBeforeTutorial);
    // Shows a rewarded video at `id` when it is ready and not capped, and keeps `callback` for its
    // reward; otherwise nothing happens.
    void ShowIncentiviced(const std::string& id, std::function<void()> callback);
    static bool isTablet();

    void awake() override;
    // Announces the game services and declares no consent before the service starts.
    void start() override;
    void update() override;
    void onDestroy() override;

    void OnError(const std::string& description, int32_t type, const std::string& zoneId) override;
    void OnClose(int32_t adType, const std::string& provider, const std::string& zoneId) override;
    // Safe on any thread: the flag is set at once; the clock freeze and the audio pause are
    // handed to the main thread, which applies them before its next frame counts any time.
    void OnShow(int32_t adType, const std::string& provider, const std::string& zoneId) override;
    void OnReward(int32_t adType, const std::string& provider, const std::string& zoneId) override;

    void endRaceHandler(void* sender, EventArgs& args);

protected:
    std::atomic<bool>& fullScreenAdShowing() override { return showingAd; }

private:
    void ChangeCamerasRect(const Rect& rect);
    // The end of a full-screen ad: clock running, audio back when the sound is on.
    void restoreClockAndAudio();
    void freezeClockAndAudio();

    static inline AdsManager* instance = nullptr;
};

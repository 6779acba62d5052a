// The single owner of the screen flow: the six panels (loading, selection, options, gameplay,
// save-me, score), switched in answer to race events and reported to analytics as screens; the
// loading wait with its 2-second floor and LoadingEnded; the full-screen fade that hides the jump
// from selection to race; the count-down; the delayed save-me offer; the score panel's entry;
// floating plus texts; tutorial overlays; arrow feedback; the lock icon and its shine; the night
// tints and the placement of the option buttons. It lives as long as the application, subscribes
// once at creation and never unsubscribes, except when its scene is torn down.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "game/events/BoostEventArgs.h"
#include "game/events/EventArgs.h"
#include "game/events/LaneEventArgs.h"
#include "game/events/LoadingEventArgs.h"
#include "game/events/RaceFlowEventArgs.h"
#include "game/events/SelectionEventArgs.h"
#include "game/events/TutorialEventArgs.h"
#include "game/types/TutorialTypes.h"

namespace engine {
class UILabel;
class UISprite;
class UITexture;
class UIWidget;
class UITweener;
class TweenColor;
class TweenPosition;
class TweenScale;
}  // namespace engine

class UIManager : public engine::Behaviour {
public:
    // What the scene editor sets: the references below, filled in before the creation step runs.
    using SceneSetup = std::function<void(UIManager&)>;
    explicit UIManager(const SceneSetup& setup = {}) {
        if (setup) setup(*this);
    }

    static UIManager* Instance() { return instance; }

    // Panels
    engine::GameObject* panelLoad = nullptr;
    engine::GameObject* panelSelect = nullptr;
    engine::GameObject* panelOptions = nullptr;
    engine::GameObject* panelGameplay = nullptr;
    engine::GameObject* panelScore = nullptr;
    engine::GameObject* panelSaveMe = nullptr;
    // Menu buttons; only bttFacebook is read here, as the anchor of backOptions
    engine::GameObject* bttOptions = nullptr;
    engine::GameObject* bttFacebook = nullptr;
    // Lock icon over a locked racer, and its shine
    engine::GameObject* iconLock = nullptr;
    engine::GameObject* iconLockShinning = nullptr;
    // Backgrounds: the option row, and the score and lock backgrounds shown only at night
    engine::GameObject* backOptions = nullptr;
    engine::GameObject* backScore = nullptr;
    engine::GameObject* backLock = nullptr;
    // Option buttons, placed by relative anchors at start
    engine::GameObject* bttSound = nullptr;
    engine::GameObject* bttLeaderboard = nullptr;
    engine::GameObject* bttRateUs = nullptr;
    engine::GameObject* turboBar = nullptr;
    // Tutorial overlays
    engine::GameObject* leftArrow = nullptr;
    engine::GameObject* rightArrow = nullptr;
    engine::GameObject* leftArrowHighlight = nullptr;
    engine::GameObject* rightArrowHighlight = nullptr;
    engine::GameObject* leftHand = nullptr;
    engine::GameObject* rightHand = nullptr;
    // HUD groups
    engine::GameObject* groupDistance = nullptr;
    engine::GameObject* groupCombo = nullptr;
    engine::GameObject* groupTurbos = nullptr;
    engine::GameObject* groupTime = nullptr;
    engine::GameObject* score = nullptr;
    engine::GameObject* cowntDown = nullptr;   // a text label and a scale tween
    engine::GameObject* background = nullptr;  // the dimmer behind tutorial overlays
    engine::UILabel* addScore = nullptr;       // floating texts, each with colour, position and scale tweens
    engine::UILabel* addTime = nullptr;
    std::vector<engine::GameObject*> shadows;  // shown only at night
    engine::UILabel* coins = nullptr;
    engine::GameObject* coinsIcon = nullptr;
    engine::UISprite* fadeSprite = nullptr;
    // Score panel
    engine::GameObject* newHighScore = nullptr;
    engine::TweenColor* titleTC = nullptr;
    engine::TweenColor* line1TC = nullptr;
    engine::TweenColor* line2TC = nullptr;
    engine::TweenColor* line3TC = nullptr;
    engine::UITexture* backResults = nullptr;
    // Tween lists
    engine::TweenPosition* addScoreTweenPos = nullptr;
    engine::TweenPosition* addTimeTweenPos = nullptr;
    std::vector<engine::TweenPosition*> scoreTweenPos;
    std::vector<engine::TweenScale*> leftArrowsTweenScale, rightArrowsTweenScale;
    std::vector<engine::TweenColor*> leftArrowsTweenColor, rightArrowsTweenColor;

    // Android package identifiers whose installation is asked for
    std::string facebookURL = "com.facebook.katana";
    std::string twitterURL = "com.twitter.android";
    std::string googlePlusURL = "com.google.android.apps.plus";
    // The option row's relative anchors (left, right) of the sound, leaderboard and rate buttons.
    float anchorLeftSoundIOSFree = 0.05372617f, anchorRightSoundIOSFree = 0.2686309f;
    float anchorLeftLeaderboardIOSFree = 0.2720971f, anchorRightLeaderboardIOSFree = 0.4870017f;
    float anchorLeftRateUsIOSFree = 0.492201f, anchorRightRateUsIOSFree = 0.7071057f;
    float anchorLeftSoundIOSFullAndroid = 0.1590663f, anchorRightSoundIOSFullAndroid = 0.3599386f;
    float anchorLeftLeaderboardIOSFullAndroid = 0.3986855f, anchorRightLeaderboardIOSFullAndroid = 0.604656f;
    float anchorLeftRateUsIOSFullAndroid = 0.6362653f, anchorRightRateUsIOSFullAndroid = 0.8412161f;

    float Loading() const { return loading; }
    float DeadDuration() const { return deadDuration; }
    bool PauseSaveMeTimer() const { return pauseSaveMeTimer; }
    void setPauseSaveMeTimer(bool v) { pauseSaveMeTimer = v; }
    bool FacebookInstalled() const { return facebookInstalled; }
    bool TwitterInstalled() const { return twitterInstalled; }
    bool GoogleInstalled() const { return googleInstalled; }
    bool SocialNetworkReward() const { return socialNetworkReward; }
    void setSocialNetworkReward(bool v) { socialNetworkReward = v; }
    bool loadingEnded() const { return loadingEndedRaised; }
    // The loading screen stays at least this long (game time), however fast the pools are made.
    static constexpr float loadingFloorSeconds = 2.0f;

    void OpenPanelSelect();
    void ClosePanelSelect();
    bool IsPanelSelect() const;
    void OpenPanelOptions();
    void ClosePanelOptions();
    bool IsPanelOptions() const;
    void OpenPanelGameplay();
    void ClosePanelGameplay();
    bool IsPanelGameplay() const;
    void OpenPanelSaveMeDelayed();
    void OpenPanelSaveMe();
    void ClosePanelSaveMe();
    bool IsPanelSaveMe() const;
    void OpenPanelScore();
    bool IsPanelScore() const;

    void awake() override;
    void start() override;
    void onDestroy() override;

    void loadingHandler(void* sender, LoadingEventArgs& args);
    void selectToPlayHandler(void* sender, SelectToPlayEventArgs& args);
    void startRaceHandler(void* sender, StartRaceEventArgs& args);
    void raceDeadHandler(void* sender, RaceDeadEventArgs& args);
    void deadEndHandler(void* sender, EventArgs& args);
    void endRaceHandler(void* sender, EventArgs& args);
    void enableTurboHandler(void* sender, EventArgs& args);
    void disableTurboHandler(void* sender, EventArgs& args);
    void enableSlipSteamHandler(void* sender, EventArgs& args);
    void disableSlipSteamHandler(void* sender, EventArgs& args);
    void addExplosionMetersHandler(void* sender, AddExplosionMetersEventArgs& args);
    void addComboMetersHandler(void* sender, AddComboMetersEventArgs& args);
    void addTurboMetersHandler(void* sender, AddTurboMetersEventArgs& args);
    void addTimeHandler(void* sender, AddTimeEventArgs& args);
    void unSuspendHandler(void* sender, EventArgs& args);
    void tutorialCowntDownHandler(void* sender, TutorialCowntDownEventArgs& args);
    void startTutorialStepHandler(void* sender, StartTutorialStepEventArgs& args);
    void startTutorialStateHandler(void* sender, StartTutorialStateEventArgs& args);
    void endTutorialHandler(void* sender, EventArgs& args);
    void playerInputKeyHandler(void* sender, PlayerInputKeyEventArgs& args);
    void focusPlayerHandler(void* sender, FocusPlayerEventArgs& args);
    void unlockPlayerHandler(void* sender, UnlockPlayerEventArgs& args);
    void pauseSaveMeTimerHandler(void* sender, EventArgs& args);
    void checkPackageInstalled(const std::string& packageId, bool installed);

    // A float in general format with at most 7 significant digits: 2, 2.5, 12.5.
    static std::string generalFormat(float value);
    // Whether saved progress or the catalogue makes a racer available to play.
    static bool isPlayerAvailable(int racer);

private:
    void subscribeAll();
    void unsubscribeAll();
    engine::Routine loadingWait();
    engine::Routine fade(float duration);
    engine::Routine countDown(float count);
    engine::Routine saveMeDelayed();
    void rebaseTweens();
    void floatingText(engine::UILabel* label, const std::string& text);
    void placeOptionButtons();
    void applyDaytime();
    static void show(engine::GameObject* o, bool visible);

    static inline UIManager* instance = nullptr;
    float loading = 0.0f;
    float deadDuration = 0.0f;
    bool pauseSaveMeTimer = false;
    bool facebookInstalled = false, twitterInstalled = false, googleInstalled = false;
    bool socialNetworkReward = false;
    TutorialStep tutorialStep = TutorialStep::None;
    bool loadingEndedRaised = false;
    int lockFocus = 0;  // the racer the lock icon was last set for
    bool subscribed = false;
    engine::RoutineHandle fadeRoutine;
};

// The app-level component: fixes the frame rate, asks for immersive mode, signs the player in to the
// game services, keeps the best score in step with the leaderboard, unlocks the score achievements
// after sign-in, flushes saved progress when the app pauses or quits, and asks before quitting.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "game/events/EventArgs.h"

namespace Quindar {
class Dialog;
}

class AppEventHandler : public engine::Behaviour {
public:
    void awake() override;
    void update() override;
    void onDestroy() override;
    void onApplicationPause(bool paused) override;
    void onApplicationQuit() override;

    // The saved signed-in flag, not a live query.
    static bool IsPlayerGameCenterAuthenticated();

    // Handlers of the bridge's callback slots.
    void OnGameCenterAuth(bool resultIsSucceeded);
    void OnPlayerDisconnected();
    void OnScoreLoaded(bool resultIsSucceeded, int32_t loadedScore);

    // Sign-in limited by maxConnectionAttemps for a player who never signed in.
    void initGameCenter();
    // Offered for the InitGameCenter announcement; nothing subscribes it (creation already signs in).
    void initGameCenterHandler(void* sender, EventArgs& args);

    void OnQuitDialogComplete(bool result);

    static bool IsiOSorAndroid() { return isiOSorAndroid; }
    static bool EnterBackground() { return enterBackground; }

    // Asked first on Escape or Back: goes back one screen (closes a panel opened over another) and
    // says so; only when there is nothing to go back from does the quit question come.
    std::function<bool()> goBackOneScreen;

    int32_t maxConnectionAttemps = 3;  // automatic sign-in attempts for a player who never signed in

    static inline bool isiOSorAndroid = false;   // set at creation; the ads manager reads it
    static inline bool enterBackground = false;  // never set on this platform

    // The leaderboard button sets this when the player agrees to sign in to see the leaderboard; the
    // next successful sign-in clears it and opens the leaderboard.
    static inline bool showingLeaderboard = false;

private:
    // Quit dialogs still open, so their answers cannot reach this component after it is gone.
    std::vector<std::weak_ptr<Quindar::Dialog>> quitDialogs;
};

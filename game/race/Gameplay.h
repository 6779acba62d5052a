// The race state machine: race clock and checkpoint deadline, time-out grace, dead countdown and
// continue, the end of the race with its saving, and the score, turbo, immunity, combos and coins.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "game/events/BoostEventArgs.h"
#include "game/events/CollisionEventArgs.h"
#include "game/events/EventArgs.h"
#include "game/events/RaceFlowEventArgs.h"
#include "game/race/ThemeChangeTimer.h"
#include "game/types/RaceState.h"

class Gameplay : public engine::Behaviour {
public:
    using State = RaceState;

    // Seconds of game clock between the time running out and the racer being dead.
    static constexpr float timeOutGrace = 3.0f;
    // Seconds of game clock that the foreground pause holds the race.
    static constexpr float foregroundPauseTime = 2.0f;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;
    void onApplicationPause(bool paused) override;

    // Holds the race (state Pause, raises Pause without smoothing) and lets it go again.
    void Pause();
    void Resume();

    // The race time is past the deadline and no turbo runs.
    bool raceTimeExeeded() const;
    // ComboAmount, or 1 when no combo runs.
    static int MetersMultiplier();

    // Event handlers, subscribed in this order while enabled.
    void startRaceHandler(void* sender, StartRaceEventArgs& args);
    void endRaceHandler(void* sender, EventArgs& args);
    void checkpointCrossingHandler(void* sender, EventArgs& args);
    void takeTurboHandler(void* sender, TakeTurboEventArgs& args);
    void addComboHandler(void* sender, AddComboEventArgs& args);
    void playerHitHandler(void* sender, PlayerHitEventArgs& args);
    void opponentExplosion(void* sender, OpponentExplosionEventArgs& args);
    void saveMeHandler(void* sender, EventArgs& args);
    void deadEndHandler(void* sender, EventArgs& args);
    void pauseSaveMeTimerHandler(void* sender, EventArgs& args);
    void takeCoinHandler(void* sender, TakeCoinEventArgs& args);
    void doubleScoreCoinsHandler(void* sender, EventArgs& args);
    void enableTurboHandler(void* sender, EventArgs& args);
    void disableTurboHandler(void* sender, EventArgs& args);
    void enableImmuneHandler(void* sender, EventArgs& args);
    void disableImmuneHandler(void* sender, EventArgs& args);

    // Per-frame steps, in the order the state machine runs them.
    void updateImmune();
    void updateTurbo();
    void updateSlipStream();
    void updateMeters();

    // Race state used by the state machine (seconds are game clock unless said otherwise).
    const std::vector<float>* checkpointTimes = nullptr;  // the race's table; the configuration's own list
    int numCheckpoints = 0;                               // checkpoints crossed in this race
    float timeOutStateT = 0.0f;                           // game clock when TimeOut began
    float deadStateT = 0.0f;   // game clock when Dead began, shifted while the countdown is held
    float deadCounter = 4.0f;  // length of the dead countdown, seconds
    bool pauseDeadCounter = false;
    float checkpointDistanceMeters = 0.0f;  // the four meter values at the last checkpoint
    float checkpointExplosionsMeters = 0.0f;
    float checkpointComboMeters = 0.0f;
    float checkpointTurboMeters = 0.0f;
    int highestCombo = 0;  // highest combo count of the race
    // Score achievements reached: the count, read at race start, moves on at once; the unlocks and
    // the save wait until the race is not running (a time-out, a pause, its end, the game going
    // away), so that racing frames neither call the platform nor write saved values.
    int achievementCount = 0;
    int savedAchievementCount = 0;
    std::vector<char> unlockWhenSaved;  // per achievement: reached while signed in
    bool racingAtLastUpdate = false;
    ThemeChangeTimer themeChangeTimer;  // asks for another road look during the race

    // Meters and boosts (times are RaceTime).
    float metersFactor = 0.0f;   // meters per world unit driven
    float playerPos = 0.0f;      // road position (world Z) of the racing Player this frame
    float playerPrevPos = 0.0f;  // the same in the previous frame
    float immuneTime = 0.0f;     // when the immunity began
    float turboTime = 0.0f;      // when the turbo began
    float comboTime = 0.0f;      // when the last combo step came

private:
    void setCheckpointTime(float extraTime);
    void enterTimeOut();
    void enterDead();
    void resetCombo();
    void addDistance(float d);
    void addExplosionMeters(float m);
    void addComboMeters(float m);
    void addTurboMeters(float m);
    void checkAchievements();
    void saveAchievements();
    float playerRoadPosition() const;
    // E_T_C_highestCombo_D of the stretch since the last checkpoint, appended to `label`.
    void appendMetersDelta(std::string& label) const;
    // The label of a checkpoint line and of a race's end, made in analyticsLabel.
    const std::string& checkpointLabel(int secondsLeft);
    const std::string& raceProgressLabel();
    engine::Routine foregroundPause();

    std::string analyticsLabel;  // reused, so that a checkpoint's line allocates nothing
};

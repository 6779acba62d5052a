// The race's sound: music and effect slots played in reaction to race events. The seven engine
// sounds share one channel (starting one stops the others), some sounds wait a moment and are
// dropped when a head-on hit comes first, the engine loop fades in, and the saved sound switch
// pauses the whole output. While racing, the engine loop's pitch follows the racer's speed.
#pragma once

#include <vector>

#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "game/events/BoostEventArgs.h"
#include "game/events/CollisionEventArgs.h"
#include "game/events/EventArgs.h"
#include "game/events/LoadingEventArgs.h"
#include "game/events/RaceFlowEventArgs.h"
#include "game/events/SelectionEventArgs.h"
#include "game/events/TutorialEventArgs.h"

class SoundManager : public engine::Behaviour {
public:
    using Slot = engine::AudioSource*;  // null: the slot is not set and stays silent

    Slot startRace = nullptr;       // once when a racer is chosen to play
    Slot bttStartRace = nullptr;    // once, with startRace
    Slot idle = nullptr;            // the normal engine loop (engine channel)
    Slot endRace = nullptr;         // the time-out sound (engine channel)
    Slot startSlipsteam = nullptr;  // once when slipstream starts
    Slot idleSlipsteam = nullptr;   // the slipstream loop (engine channel)
    Slot startTurbo = nullptr;      // the turbo start (engine channel)
    Slot idleTurbo = nullptr;       // the turbo loop (engine channel)
    Slot idleTurbo2 = nullptr;      // a second turbo layer, outside the engine channel
    Slot endTurbo = nullptr;        // the turbo end (engine channel)
    Slot hitFront = nullptr;        // an opponent hit from behind by the player
    Slot hitSide = nullptr;         // an opponent hit from the side
    Slot hitPlayerFront = nullptr;  // the player hit from the front (engine channel)
    std::vector<Slot> explosion;    // sources for overlapping explosions
    Slot music = nullptr;
    Slot checkpoint = nullptr;
    Slot item = nullptr;  // a turbo item taken
    Slot coin = nullptr;
    Slot countDown = nullptr;  // the tutorial's countdown and the one after a suspension
    Slot score = nullptr;      // the score screen's count
    Slot buy = nullptr;
    Slot combo = nullptr;  // pitched by the combo count
    Slot resultText1 = nullptr;
    Slot resultText2 = nullptr;
    Slot resultText3 = nullptr;
    Slot resultText4 = nullptr;
    Slot resultText5 = nullptr;
    Slot saveMe = nullptr;
    Slot rampStart = nullptr;
    Slot rampIdle = nullptr;
    Slot rampEnd = nullptr;
    Slot timeWarning = nullptr;  // a beep each second of the countdown's last seconds
    Slot uiClick = nullptr;      // every press of a UI button that has an action

    float idleVolume = 1.0f;    // the editor volume of idle, read when enabled; fade-ins end there
    float pitchInTurbo = 1.2f;  // the music's pitch during turbo
    bool raceTimeOut = false;   // the race is in its time-out
    engine::Transform* hitTransform = nullptr;         // the opponent of the last side-hit sound
    float opponentHitTime = 0.0f;                      // game time of that sound
    float playerHitTime = -1000.0f;                    // game time of the last head-on hit of the player
    float loading = 0.0f;                              // the last loading progress
    std::vector<engine::RoutineHandle> scoreRoutines;  // the score screen's pending sounds

    // The engine loops' pitch against the racer's forward speed: enginePitchMin at a standstill,
    // enginePitchMax at the racer's top speed (GameplayData.SpeedMaxPlayer).
    float enginePitchMin = 0.75f;
    float enginePitchMax = 1.35f;
    // Seconds of race clock before the deadline from which the warning beeps, one a second.
    float timeWarningSeconds = 5.0f;

    void onEnable() override;
    void onDisable() override;
    void update() override;

    // Basic operations.
    void play(Slot audio);
    void stop(Slot audio);
    void playExclusive(Slot audio);
    void playClon(const std::vector<Slot>& audios);
    void stopGameplayEffects();
    void updateAudioListener();

    // Routines; waits are seconds of game time.
    engine::Routine playDelayed(Slot audio, float delay);
    engine::Routine playDelayedExclusive(Slot audio, float delay);
    engine::Routine playDelayedScore(Slot audio, float delay);
    engine::Routine delayEndHit(float delay);
    engine::Routine fadeIn(Slot audioStarting, float audioStartingVolume, int chunks);
    engine::Routine fadeInDelayed(Slot audioStarting, float audioStartingVolume, float delay, int chunks);

    // Event handlers.
    void selectToPlayHandler(void* sender, SelectToPlayEventArgs& args);
    void startRaceHandler(void* sender, StartRaceEventArgs& args);
    void raceTimeOutHandler(void* sender, EventArgs& args);
    void abortRaceTimeOutHandler(void* sender, EventArgs& args);
    void raceDeadHandler(void* sender, RaceDeadEventArgs& args);
    void saveMeHandler(void* sender, EventArgs& args);
    void deadEndHandler(void* sender, EventArgs& args);
    void endScoreCountingHandler(void* sender, EventArgs& args);
    void endRaceHandler(void* sender, EventArgs& args);
    void enableSlipSteamHandler(void* sender, EventArgs& args);
    void disableSlipSteamHandler(void* sender, EventArgs& args);
    void addComboHandler(void* sender, AddComboEventArgs& args);
    void enableTurboHandler(void* sender, EventArgs& args);
    void disableTurboHandler(void* sender, EventArgs& args);
    void playerHitHandler(void* sender, PlayerHitEventArgs& args);
    void opponentHitHandler(void* sender, OpponentHitEventArgs& args);
    void opponentExplosionHandler(void* sender, OpponentExplosionEventArgs& args);
    void checkpointCrossingHandler(void* sender, EventArgs& args);
    void takeTurboHandler(void* sender, TakeTurboEventArgs& args);
    void takeCoinHandler(void* sender, TakeCoinEventArgs& args);
    void rampStartHandler(void* sender, EventArgs& args);
    void rampEndHandler(void* sender, EventArgs& args);
    void tutorialCowntDownHandler(void* sender, TutorialCowntDownEventArgs& args);
    void unSuspendHandler(void* sender, EventArgs& args);
    void unlockPlayerHandler(void* sender, UnlockPlayerEventArgs& args);
    void loadingHandler(void* sender, LoadingEventArgs& args);
    void switchSoundHandler(void* sender, EventArgs& args);
    void pauseAudioListenerHandler(void* sender, EventArgs& args);
    void unpauseAudioListenerHandler(void* sender, EventArgs& args);

private:
    // A delayed sound started at `startedAt` (game time) is dropped when the race timed out or
    // the player was hit head-on since it started (the later hit's own sounds take over).
    bool delayedSoundDropped(float startedAt, bool hitAtStartCounts) const;
    void followSpeed();
    void warnTime();

    int lastWarningSecond = -1;  // whole seconds left at the last warning beep
};

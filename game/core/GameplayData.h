// The shared state of the race in progress: static fields that the state machine writes and every
// other component reads. reset() puts back the values the program starts with (for tests).
#pragma once

#include "game/types/GameVariant.h"
#include "game/types/RaceState.h"
#include "game/types/ThemeId.h"
#include "game/types/TutorialTypes.h"

class Player;

// The fields keep the game's PascalCase names; where a field shares its name with its type
// (GameDirection, TutorialStep, Player, ...) the type is written with a leading :: here and by
// readers inside other classes that have a member of the same name. The read-only properties
// Offgame(), Playing(), Pause() and Dead() are static functions.
class GameplayData {
public:
    GameplayData() = delete;

    static void reset();

    static bool Offgame() { return GameplayState == RaceState::Offgame; }
    static bool Playing() { return GameplayState != RaceState::Offgame; }
    static bool Pause() { return GameplayState == RaceState::Pause; }
    static bool Dead() { return GameplayState == RaceState::Dead; }

    static inline ::GameCategory PlayersCategory = ::GameCategory::Vehicle;
    static inline ::GameDirection GameDirection = ::GameDirection::Forward;
    static inline ::GameStaticType GameStaticType = ::GameStaticType::Heavy;
    static inline ::GameShots Shots = ::GameShots::On;
    static inline ::Player* Player = nullptr;  // the racing Player; null outside a race
    static inline int PlayerInd = 0;           // racer index of the racing Player
    static inline RaceState GameplayState = RaceState::Offgame;
    static inline int Coins = 0;                  // coins taken in this race
    static inline float TotalMeters = 0.0f;       // the score: the sum of the four parts below
    static inline float DistanceMeters = 0.0f;    // score part from distance
    static inline float ExplosionsMeters = 0.0f;  // score part from explosions
    static inline float ComboMeters = 0.0f;       // score part from combos
    static inline float TurboMeters = 0.0f;       // score part from turbos
    static inline float RaceTime = 0.0f;          // race clock, seconds
    static inline float TutorialTime = 0.0f;      // runs instead of RaceTime during the tutorial
    static inline int TurboAmount = 0;            // turbo items towards the next turbo
    static inline int TurboMax = 0;               // turbo items needed
    static inline bool IsImmuneEnabled = false;
    static inline float ImmuneDuration = 0.0f;  // seconds
    static inline bool IsTurboEnabled = false;
    static inline bool IsTurboEnding = false;  // the last 3 seconds of the turbo
    static inline float TurboSpeedInc = 0.0f;
    static inline float TurboDuration = 0.0f;   // seconds
    static inline float CheckpointTime = 0.0f;  // RaceTime at which the time runs out
    static inline float CheckpointIni = 0.0f;   // road position where the checkpoint stretch begins
    static inline float CheckpointEnd = 0.0f;   // road position of the next checkpoint
    static inline float AccelPlayerFw = 0.0f;
    static inline float AccelPlayerBw = 0.0f;
    static inline float AccelOpponentFw = 0.0f;
    static inline float AccelOpponentBw = 0.0f;
    static inline float SpeedNormalPlayer = 0.0f;
    static inline float SpeedMaxPlayer = 0.0f;
    static inline float SpeedIniTraffic = 0.0f;
    static inline float SpeedIniSlowTraffic = 0.0f;
    static inline int ComboAmount = 0;  // current combo count
    static inline float ComboSpeedInc = 0.0f;
    static inline float ComboDuration = 0.0f;  // seconds
    static inline float HitSpeedDec = 0.0f;
    static inline float HitDuration = 0.0f;  // seconds
    static inline ::ThemeId ThemeIni = ::ThemeId::None;
    static inline float ThemeChangeTimeMin = 0.0f;
    static inline float ThemeChangeTimeMax = 0.0f;
    static inline float AddMetersTurbo = 0.0f;
    static inline float AddTimeSaveMe = 0.0f;  // seconds
    static inline float AddTimeCombos = 0.0f;  // seconds
    static inline int NumCombosAddTime = 0;
    static inline int SaveMeCount = 0;  // continues used in this race
    static inline float AddMetersExplosion = 0.0f;
    static inline float AddMetersCombo = 0.0f;
    static inline bool TutorialActive = false;
    static inline ::TutorialStep TutorialStep = ::TutorialStep::None;
    static inline float DeadCounter = 0.0f;  // seconds elapsed in the dead countdown
    static inline float DistSlipsteam = 0.0f;
    static inline int MaxCombos = 0;
};

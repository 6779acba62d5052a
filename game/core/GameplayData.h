// The shared state of the race in progress: static fields that the state machine writes and every
// other component reads. They come in two records, the race's setup (the StartRace snapshot, copied
// in one assignment) and its live progress (which a new race starts from {}), plus the few values
// that other parts own. reset() puts back the values the program starts with (for tests).
#pragma once

#include "game/types/GameVariant.h"
#include "game/types/RaceSetup.h"
#include "game/types/RaceState.h"
#include "game/types/ThemeId.h"
#include "game/types/TutorialTypes.h"

class Player;

// What changes while a race runs and starts from zero at every race start.
struct RaceProgress {
    int coins = 0;                  // coins taken in this race
    float totalMeters = 0.0f;       // the score: the sum of the four parts below
    float distanceMeters = 0.0f;    // score part from distance
    float explosionsMeters = 0.0f;  // score part from explosions
    float comboMeters = 0.0f;       // score part from combos
    float turboMeters = 0.0f;       // score part from turbos
    float raceTime = 0.0f;          // race clock, seconds
    float tutorialTime = 0.0f;      // runs instead of raceTime during the tutorial, seconds
    int turboAmount = 0;            // turbo items towards the next turbo
    bool isImmuneEnabled = false;
    bool isTurboEnabled = false;
    bool isTurboEnding = false;   // the last 3 seconds of the turbo
    float checkpointTime = 0.0f;  // raceTime at which the time runs out
    int comboAmount = 0;          // current combo count
    int saveMeCount = 0;          // continues used in this race
    float deadCounter = 0.0f;     // seconds elapsed in the dead countdown

    friend bool operator==(const RaceProgress&, const RaceProgress&) = default;
};

// The fields keep the game's PascalCase names, as references into the two records; where a field
// shares its name with its type (GameDirection, TutorialStep, Player, ...) the type is written with a
// leading :: here and by readers inside other classes that have a member of the same name. The
// read-only properties Offgame(), Playing(), Pause() and Dead() are static functions.
class GameplayData {
public:
    GameplayData() = delete;

    static void reset();

    static bool Offgame() { return GameplayState == RaceState::Offgame; }
    static bool Playing() { return GameplayState != RaceState::Offgame; }
    static bool Pause() { return GameplayState == RaceState::Pause; }
    static bool Dead() { return GameplayState == RaceState::Dead; }

    static inline RaceSetup Setup{};        // this race's tuning, as StartRace carried it
    static inline RaceProgress Progress{};  // this race's live values

    // Owned by other parts: the state machine's state, the spawner's checkpoint stretch and the
    // tutorial's flags. A race start does not clear them.
    static inline RaceState GameplayState = RaceState::Offgame;
    static inline float CheckpointIni = 0.0f;  // road position where the checkpoint stretch begins
    static inline float CheckpointEnd = 0.0f;  // road position of the next checkpoint
    static inline bool TutorialActive = false;
    static inline ::TutorialStep TutorialStep = ::TutorialStep::None;

    // The setup, by the names the race reads it with.
    static inline ::GameCategory& PlayersCategory = Setup.playersCategory;
    static inline ::GameDirection& GameDirection = Setup.gameDirection;
    static inline ::GameStaticType& GameStaticType = Setup.gameStaticType;
    static inline ::GameShots& Shots = Setup.shots;
    static inline ::Player*& Player = Setup.selectedPlayer;  // the racing Player; null outside a race
    static inline int& PlayerInd = Setup.selectedPlayerInd;  // racer index of the racing Player
    static inline int& TurboMax = Setup.turbosToEnable;      // turbo items needed
    static inline float& ImmuneDuration = Setup.immuneDuration;
    static inline float& TurboSpeedInc = Setup.turboSpeedInc;
    static inline float& TurboDuration = Setup.turboDuration;
    static inline float& AccelPlayerFw = Setup.accelPlayerFw;
    static inline float& AccelPlayerBw = Setup.accelPlayerBw;
    static inline float& AccelOpponentFw = Setup.accelOpponentFw;
    static inline float& AccelOpponentBw = Setup.accelOpponentBw;
    static inline float& SpeedNormalPlayer = Setup.speedPlayer;
    static inline float& SpeedMaxPlayer = Setup.speedPlayerMax;
    static inline float& SpeedIniTraffic = Setup.speedTraffic;
    static inline float& SpeedIniSlowTraffic = Setup.speedSlowTraffic;
    static inline float& ComboSpeedInc = Setup.comboSpeedInc;
    static inline float& ComboDuration = Setup.comboDuration;
    static inline float& HitSpeedDec = Setup.hitSpeedDec;
    static inline float& HitDuration = Setup.hitDuration;
    static inline ::ThemeId& ThemeIni = Setup.themeIni;
    static inline float& ThemeChangeTimeMin = Setup.themeChangeTimeMin;
    static inline float& ThemeChangeTimeMax = Setup.themeChangeTimeMax;
    static inline float& AddMetersTurbo = Setup.addMetersTurbo;
    static inline float& AddTimeSaveMe = Setup.addTimeSaveMe;
    static inline float& AddTimeCombos = Setup.addTimeCombos;
    static inline int& NumCombosAddTime = Setup.numCombosAddTime;
    static inline float& AddMetersExplosion = Setup.addMetersExplosion;
    static inline float& AddMetersCombo = Setup.addMetersCombo;
    static inline float& DistSlipsteam = Setup.distSlipsteam;
    static inline int& MaxCombos = Setup.maxCombos;

    // The progress, by the names the race reads it with.
    static inline int& Coins = Progress.coins;
    static inline float& TotalMeters = Progress.totalMeters;
    static inline float& DistanceMeters = Progress.distanceMeters;
    static inline float& ExplosionsMeters = Progress.explosionsMeters;
    static inline float& ComboMeters = Progress.comboMeters;
    static inline float& TurboMeters = Progress.turboMeters;
    static inline float& RaceTime = Progress.raceTime;
    static inline float& TutorialTime = Progress.tutorialTime;
    static inline int& TurboAmount = Progress.turboAmount;
    static inline bool& IsImmuneEnabled = Progress.isImmuneEnabled;
    static inline bool& IsTurboEnabled = Progress.isTurboEnabled;
    static inline bool& IsTurboEnding = Progress.isTurboEnding;
    static inline float& CheckpointTime = Progress.checkpointTime;
    static inline int& ComboAmount = Progress.comboAmount;
    static inline int& SaveMeCount = Progress.saveMeCount;
    static inline float& DeadCounter = Progress.deadCounter;
};

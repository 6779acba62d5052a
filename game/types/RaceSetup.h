// The tuning snapshot of one race: built once from CoreConfig when the race starts, carried whole by
// StartRace and copied whole into GameplayData, so no value can be dropped or swapped on the way.
// Fields in the order of the StartRace record; speeds in world units per second, accelerations in
// world units per second squared, times in seconds.
#pragma once

#include <vector>

#include "game/types/GameVariant.h"
#include "game/types/ThemeId.h"

class Player;

struct RaceSetup {
    ::Player* selectedPlayer = nullptr;  // the racing Player
    int selectedPlayerInd = 0;           // its racer index
    const std::vector<float>* checkpointTimes =
        nullptr;                           // seconds per checkpoint: the configuration's own list
    float accelPlayerFw = 0.0f;            // the player speeding up
    float accelPlayerBw = 0.0f;            // the player slowing down (negative)
    float accelOpponentFw = 0.0f;          // traffic speeding up, by direction
    float accelOpponentBw = 0.0f;          // traffic slowing down, by direction
    float speedPlayer = 0.0f;              // the racer's normal speed, upgraded
    float speedPlayerMax = 0.0f;           // the racer's speed cap, upgraded
    float speedTraffic = 0.0f;             // normal traffic, by direction; 0 when Static
    float speedSlowTraffic = 0.0f;         // slow traffic, by direction; 0 when Static
    float immuneDuration = 0.0f;           // immunity after a ramp jump, s
    int turbosToEnable = 0;                // turbo items that fire the turbo
    float turboSpeedInc = 0.0f;            // speed added while the turbo runs, upgraded
    float turboDuration = 0.0f;            // turbo length, s, upgraded
    float comboSpeedInc = 0.0f;            // speed added per combo step, upgraded
    float comboDuration = 0.0f;            // life of a combo without a new step, s, upgraded
    float hitSpeedDec = 0.0f;              // speed change while hit (negative), upgraded
    float hitDuration = 0.0f;              // length of the hit slow-down, s, upgraded
    ::ThemeId themeIni = ::ThemeId::None;  // theme of the race's first block
    float themeChangeTimeMin = 0.0f;       // s; carried, not acted upon
    float themeChangeTimeMax = 0.0f;       // s; carried, not acted upon
    float metersFactor = 0.0f;             // meters per world unit driven
    float addMetersTurbo = 0.0f;           // meters when a turbo fires
    float addTimeSaveMe = 0.0f;            // s a continue adds to the checkpoint time
    float addTimeCombos = 0.0f;            // s granted at each multiple of numCombosAddTime
    int numCombosAddTime = 0;              // combo step whose multiples add time (>= 1)
    float addMetersExplosion = 0.0f;       // meters per destroyed opponent, times the combo
    float addMetersCombo = 0.0f;           // meters per combo step, times the combo
    ::GameCategory playersCategory = ::GameCategory::Vehicle;
    ::GameDirection gameDirection = ::GameDirection::Forward;
    ::GameStaticType gameStaticType = ::GameStaticType::Heavy;
    ::GameShots shots = ::GameShots::On;  // 0 means On
    float distSlipsteam = 0.0f;           // slipstream reach ahead of the player, by direction
    int maxCombos = 0;                    // highest combo count

    friend bool operator==(const RaceSetup&, const RaceSetup&) = default;
};

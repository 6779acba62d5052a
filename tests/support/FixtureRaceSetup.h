// Race starts for tests. `fixtureRaceSetup` is the one the racer, camera, spawn and track tests
// raise: a forward vehicle race with plain round tuning, of which a test changes the few values
// it depends on. `distinctRaceSetup` gives every number its own value, so a test that reads
// the fields back sees a swapped or dropped one.
#pragma once

#include <vector>

#include "game/types/RaceSetup.h"

class Player;

namespace testing_support {

inline RaceSetup fixtureRaceSetup(Player* racer, const std::vector<float>* checkpointTimes) {
    return RaceSetup{
        .selectedPlayer = racer,
        .selectedPlayerInd = 0,
        .checkpointTimes = checkpointTimes,
        .accelPlayerFw = 20.0f,
        .accelPlayerBw = -50.0f,
        .accelOpponentFw = 20.0f,
        .accelOpponentBw = -40.0f,
        .speedPlayer = 50.0f,
        .speedPlayerMax = 100.0f,
        .speedTraffic = 15.0f,
        .speedSlowTraffic = 5.0f,
        .immuneDuration = 6.0f,
        .turbosToEnable = 3,
        .turboSpeedInc = 40.0f,
        .turboDuration = 10.0f,
        .comboSpeedInc = 4.0f,
        .comboDuration = 2.0f,
        .hitSpeedDec = -10.0f,
        .hitDuration = 0.5f,
        .themeIni = ThemeId::Theme01,
        .themeChangeTimeMin = 20.0f,
        .themeChangeTimeMax = 30.0f,
        .metersFactor = 15.0f,
        .addMetersTurbo = 100.0f,
        .addTimeSaveMe = 10.0f,
        .addTimeCombos = 2.0f,
        .numCombosAddTime = 5,
        .addMetersExplosion = 10.0f,
        .addMetersCombo = 10.0f,
        .playersCategory = GameCategory::Vehicle,
        .gameDirection = GameDirection::Forward,
        .gameStaticType = GameStaticType::Heavy,
        .shots = GameShots::Off,
        .distSlipsteam = 10.0f,
        .maxCombos = 20,
    };
}

// Each number is the field's place in the record (the racer is 1, its index 2, the checkpoint
// times 3), and every enum is off its default.
inline RaceSetup distinctRaceSetup(Player* racer, const std::vector<float>* checkpointTimes) {
    return RaceSetup{
        .selectedPlayer = racer,
        .selectedPlayerInd = 2,
        .checkpointTimes = checkpointTimes,
        .accelPlayerFw = 19,
        .accelPlayerBw = 20,
        .accelOpponentFw = 21,
        .accelOpponentBw = 22,
        .speedPlayer = 4,
        .speedPlayerMax = 5,
        .speedTraffic = 6,
        .speedSlowTraffic = 7,
        .immuneDuration = 8,
        .turbosToEnable = 9,
        .turboSpeedInc = 10,
        .turboDuration = 11,
        .comboSpeedInc = 12,
        .comboDuration = 13,
        .hitSpeedDec = 14,
        .hitDuration = 15,
        .themeIni = ThemeId::Theme01,
        .themeChangeTimeMin = 17,
        .themeChangeTimeMax = 18,
        .metersFactor = 23,
        .addMetersTurbo = 24,
        .addTimeSaveMe = 25,
        .addTimeCombos = 26,
        .numCombosAddTime = 27,
        .addMetersExplosion = 28,
        .addMetersCombo = 29,
        .playersCategory = GameCategory::Thing,
        .gameDirection = GameDirection::Backward,
        .gameStaticType = GameStaticType::Light,
        .shots = GameShots::Off,
        .distSlipsteam = 34,
        .maxCombos = 35,
    };
}

}  // namespace testing_support

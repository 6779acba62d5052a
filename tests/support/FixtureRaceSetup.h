// The race start the racer, camera, spawn and track fixtures raise: a forward vehicle race with
// plain round tuning. A fixture changes the few values its tests depend on.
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

}  // namespace testing_support

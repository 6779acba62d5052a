// The result of one headless race, as printed on its JSON line.
#pragma once

#include <string>

namespace frontend {

struct RaceReport {
    int race = 0;
    int racer = 0;
    float totalMeters = 0, distanceMeters = 0, comboMeters = 0, explosionsMeters = 0, turboMeters = 0;
    int coins = 0;
    int checkpoints = 0;
    int continues = 0;
    float raceTime = 0;         // seconds of race clock
    int frames = 0;             // frames from the race start to the score
    bool doubledCoins = false;  // the double-coins button was taken on the score screen
    bool tutorial = false;      // the race began with the tutorial

    std::string toJson() const;
};

}  // namespace frontend

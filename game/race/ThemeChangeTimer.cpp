// After the latest time the theme always changes; between the earliest and the latest it changes
// with a small chance each frame, so the change does not come at a fixed second.
#include "game/race/ThemeChangeTimer.h"

#include "engine/core/Random.h"

bool ThemeChangeTimer::tick(float raceTime, float changeTimeMin, float changeTimeMax) {
    const float since = raceTime - lastChange;
    const bool due =
        since > changeTimeMax || (since > changeTimeMin && engine::Random::range(0, oddsRange) <= oddsHit);
    if (due) lastChange = raceTime;
    return due;
}

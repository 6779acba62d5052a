// A coin pattern: a named layout of coins across the lanes and its chance of being chosen.
#pragma once

#include <string>
#include <vector>

#include "game/track/PatternElement.h"

struct SpawnPattern {
    std::string name;
    float oddsPerCent = 0.0f;              // chance of this pattern, in percent
    std::vector<PatternElement> elements;  // laid in this order
};

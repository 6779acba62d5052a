// The one engine-wide random generator. Every draw of the game goes through it, so one seed
// gives one race. Integer draws from a to b give a to b - 1; float draws include both ends.
#pragma once

#include <cstdint>

namespace engine {

class Random {
public:
    Random() = delete;

    static void seed(uint64_t seed);
    static int range(int minInclusive, int maxExclusive);  // minInclusive when the range is empty
    static float range(float minInclusive, float maxInclusive);
    static float value();  // 0 to 1, both included
    static uint32_t nextU32();
};

}  // namespace engine

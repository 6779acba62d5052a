// One coin of a coin pattern: its distance ahead of where the pattern is laid and its lane.
#pragma once

#include <cstdint>

class Lane;

struct PatternElement {
    // The lanes left to right, in the order of Lane::All().
    enum class LaneID : int32_t { Left = 0, MiddleLeft = 1, Middle = 2, MiddleRight = 3, Right = 4 };

    float pos = 0.0f;  // world units ahead of the pattern's placement position
    LaneID laneId = LaneID::Middle;

    // The shared lane of laneId; any value outside the five gives Lane::Middle().
    Lane* lane() const;
};

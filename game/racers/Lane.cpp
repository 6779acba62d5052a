/*
 * Keeps the road's five lanes in one shared array and hands out pointers into it, so that
 * comparing two pointers is enough to compare two lanes. The named getters, All and the index
 * lookups all lead back to that array. At and IndexOf undo each other for the indices 0 to 4.
 */
#include "game/racers/Lane.h"

namespace {

// Created on first use and never destroyed, like the lanes of the road.
std::array<Lane, 5>& sharedLanes() {
    static std::array<Lane, 5> lanes{Lane(-7.0f), Lane(-3.5f), Lane(0.0f), Lane(3.5f), Lane(7.0f)};
    return lanes;
}

}  // namespace

Lane* Lane::Left() { return &sharedLanes()[0]; }
Lane* Lane::MiddleLeft() { return &sharedLanes()[1]; }
Lane* Lane::Middle() { return &sharedLanes()[2]; }
Lane* Lane::MiddleRight() { return &sharedLanes()[3]; }
Lane* Lane::Right() { return &sharedLanes()[4]; }

const std::array<Lane*, 5>& Lane::All() {
    static const std::array<Lane*, 5> all{Left(), MiddleLeft(), Middle(), MiddleRight(), Right()};
    return all;
}

Lane* Lane::At(int index) { return index >= 0 && index < 5 ? All()[static_cast<size_t>(index)] : nullptr; }

int Lane::IndexOf(const Lane* lane) {
    for (int i = 0; i < 5; ++i)
        if (All()[static_cast<size_t>(i)] == lane) return i;
    return -1;
}

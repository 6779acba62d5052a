// One of the road's five lanes, identified by the world X of its centre line. Racers, road
// objects and patterns all point at the five shared instances and compare them by identity.
#pragma once

#include <array>
#include <glm/vec3.hpp>

class Lane {
public:
    Lane() = default;
    explicit Lane(float pos) : pos(pos), free(true) {}

    float Pos() const { return pos; }
    bool Free() const { return free; }
    void setFree(bool value) { free = value; }

    // The shared instances, left to right; their index is also PatternElement::LaneID's order.
    static Lane* Left();
    static Lane* MiddleLeft();
    static Lane* Middle();
    static Lane* MiddleRight();
    static Lane* Right();
    static const std::array<Lane*, 5>& All();
    static Lane* At(int index);  // null outside 0..4
    static int IndexOf(const Lane* lane);  // -1 when not one of the five

    // Exact comparisons of X positions.
    static bool SameLane(const Lane& a, const Lane& b) { return a.pos == b.pos; }
    static bool SameLane(const glm::vec3& a, const glm::vec3& b) { return a.x == b.x; }
    static bool SameLane(const Lane& lane, const glm::vec3& position) { return lane.pos == position.x; }

    static constexpr float spacing = 3.5f;  // world units between neighbouring lane centres

private:
    float pos = 0.0f;  // world X of the centre line
    bool free = false;
};

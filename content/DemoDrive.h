// Moves the render demo along: the racer, its camera and the traffic drive forward, the wheels
// turn, and road blocks, scenery and items that fall behind the camera jump ahead again, so
// the short stretch of road never ends. Items the racer drives over vanish until they come round.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Transform;
class UILabel;
}  // namespace engine

namespace content {

class DemoDrive : public engine::Behaviour {
public:
    float speed = 28.0f;         // world units per second
    float trafficSpeed = 16.0f;  // world units per second
    float wrapLength = 1200.0f;  // how far a recycled piece jumps ahead

    engine::Transform* racer = nullptr;
    engine::Transform* camera = nullptr;
    engine::UILabel* distanceLabel = nullptr;
    std::vector<engine::Transform*> traffic;
    std::vector<engine::Transform*> recycled;  // blocks, scenery and items
    std::vector<engine::Transform*> pickups;   // coins and items the racer collects by driving over
    std::vector<engine::Transform*> wheels;
    float wheelRadius = 0.35f;

    void update() override;

private:
    float travelled = 0.0f;
};

}  // namespace content

// A stand-in for driving in the track tests: moves its object along the road by its transform, at
// a set speed, every physics step.
#pragma once

#include <glm/vec3.hpp>

#include "engine/Engine.h"

namespace testing_support {

class RoadDriver : public engine::Behaviour {
public:
    float speed = 0.0f;  // units per second along +z
    void fixedUpdate() override {
        engine::Transform& t = transform();
        t.setPosition(t.position() + glm::vec3(0.0f, 0.0f, speed * engine::Time::deltaTime()));
    }
};

}  // namespace testing_support

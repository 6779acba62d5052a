// Spins a wheel of a racer's model by the racer's forward speed while a race is on.
#pragma once

#include <glm/vec3.hpp>

#include "engine/Engine.h"

namespace engine {
class Rigidbody;
}  // namespace engine

class WheelGameplay : public engine::Behaviour {
public:
    engine::Rigidbody* characterRigidbody = nullptr;  // the racer's body (scene setting)
    const glm::vec3 right{1.0f, 0.0f, 0.0f};

    void update() override;
};

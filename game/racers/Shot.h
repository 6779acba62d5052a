// An opponent's shot: a pooled trigger box that flies toward the player and, when a racer's body
// enters it, tells the player it was hit and switches itself off.
#pragma once

#include <glm/vec3.hpp>

#include "engine/Engine.h"

namespace engine {
class Collider;
}

class Shot : public engine::Behaviour {
public:
    float speedMin = 0.0f;  // world units per second; scene settings, no default of their own
    float speedMax = 0.0f;
    glm::vec3 speed{0.0f};  // only z is set: the speed of this flight, drawn when enabled
    // Seconds of race flight after which a shot that met nothing switches itself off, so a
    // missed shot never flies on forever; 0 leaves it to whoever lent it out.
    float lifetime = 0.0f;

    void onEnable() override;
    void fixedUpdate() override;
    void onTriggerEnter(engine::Collider& other) override;

    float FlightTime() const { return flightTime; }

private:
    float flightTime = 0.0f;  // seconds flown since enabled, pauses excluded
};

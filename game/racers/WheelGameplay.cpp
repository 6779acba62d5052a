// The wheel turns about the racer's right axis by the forward speed in degrees each frame; the
// spin is a look, not a measure, so it is not scaled by the frame time.
#include "game/racers/WheelGameplay.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/Rigidbody.h"
#include "game/core/GameplayData.h"

void WheelGameplay::update() {
    if (!GameplayData::Playing() || characterRigidbody == nullptr) return;
    const float degrees = characterRigidbody->velocity().z;
    transform().setLocalRotation(transform().localRotation() * glm::angleAxis(glm::radians(degrees), right));
}

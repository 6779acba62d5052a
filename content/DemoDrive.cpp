/*
 * Each frame first moves everything by speed times the frame time, then uses the new positions to
 * recycle what lies behind the camera and to hide collected pickups. The Transform pointers are
 * filled in from outside. Racer, camera and label may be null, but list entries may not.
 */
#include "content/DemoDrive.h"

#include <fmt/format.h>
#include <cmath>
#include <glm/trigonometric.hpp>

#include "engine/core/GameObject.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/UILabel.h"

namespace content {

void DemoDrive::update() {
    const float dt = engine::Time::deltaTime();
    const glm::vec3 step{0.0f, 0.0f, speed * dt};
    if (racer) racer->translate(step, engine::Space::World);
    if (camera) camera->translate(step, engine::Space::World);
    travelled += speed * dt;
    for (engine::Transform* car : traffic)
        car->translate({0.0f, 0.0f, trafficSpeed * dt}, engine::Space::World);
    // Arc length over radius gives radians: 28 units/s for 1/60 s is 0.467 units, and over 0.35
    // that is 1.33 rad or about 76 degrees.
    const float spin = glm::degrees(speed * dt / wheelRadius);
    for (engine::Transform* wheel : wheels)
        wheel->rotate({spin, 0.0f, 0.0f}, engine::Space::Self);

    if (!camera) return;
    const float behind = camera->position().z - 20.0f;
    for (engine::Transform* piece : recycled) {
        glm::vec3 p = piece->position();
        // A block reaches 100 units forward of its origin.
        if (p.z + 100.0f < behind) piece->setPosition({p.x, p.y, p.z + wrapLength});
    }
    const glm::vec3 at = racer ? racer->position() : glm::vec3(0.0f);
    for (engine::Transform* item : pickups) {
        engine::GameObject& object = item->gameObject();
        const glm::vec3 p = item->position();
        if (object.activeSelf() && racer && std::abs(p.x - at.x) < 1.5f && std::abs(p.z - at.z) < 2.5f)
            object.setActive(false);
        if (p.z < behind) {
            item->setPosition({p.x, p.y, p.z + wrapLength});
            object.setActive(true);
        }
    }
    for (engine::Transform* car : traffic) {
        glm::vec3 p = car->position();
        // From 20 behind the camera this lands about 220 ahead, past the demo camera's far plane
        // at 200.
        if (p.z < behind) car->setPosition({p.x, p.y, p.z + 240.0f});
    }
    if (distanceLabel && engine::Time::frameCount() % 6 == 0)
        distanceLabel->text = fmt::format("{} m", static_cast<int>(travelled));
}

}  // namespace content

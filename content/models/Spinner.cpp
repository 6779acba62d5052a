/*
 * Yaws by degreesPerSecond times the frame time, so frame rate does not alter the speed.
 */
#include "content/models/Spinner.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace content {

void Spinner::update() {
    transform().rotate({0.0f, degreesPerSecond * engine::Time::deltaTime(), 0.0f}, engine::Space::World);
}

}  // namespace content

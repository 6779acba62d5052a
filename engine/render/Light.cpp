/*
 * Lights join the shared registry when enabled and leave it when disabled, so main() is simply the
 * front of that list: the light enabled longest without a break.
 */
#include "engine/render/Light.h"

#include "engine/core/Transform.h"
#include "engine/render/ComponentRegistry.h"

namespace engine {

glm::vec3 Light::direction() const {
    return transform().forward();
}

Light* Light::main() {
    auto lights = all();
    return lights.empty() ? nullptr : lights.front();
}

std::span<Light* const> Light::all() {
    return ComponentRegistry<Light>::all();
}

void Light::onEnable() {
    ComponentRegistry<Light>::add(this);
}

void Light::onDisable() {
    ComponentRegistry<Light>::remove(this);
}

}  // namespace engine

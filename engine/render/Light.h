// The sun (or moon): a directional light shining along the object's forward axis. The first
// enabled light lights the scene; without one the renderer uses RenderSettings' sun.
#pragma once

#include <glm/vec3.hpp>
#include <span>

#include "engine/core/Component.h"

namespace engine {

class Light : public Component {
public:
    glm::vec3 color{1.0f, 0.96f, 0.88f};
    float intensity = 1.0f;

    // The direction the light travels, in world space.
    glm::vec3 direction() const;

    static Light* main();  // the first enabled light; null when none
    static std::span<Light* const> all();

    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine

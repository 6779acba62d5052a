// How a mesh renderer tints and lights its mesh: a colour multiplied with the vertex colours,
// an emissive colour added after lighting (lamps, indicators, turbo glow) and an unlit switch.
#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

struct Material {
    glm::vec4 color{1.0f};     // multiplies the vertex colours
    glm::vec3 emissive{0.0f};  // added after lighting, not fogged away as fast
    bool unlit = false;        // vertex colour times tint, no sun or ambient
};

}  // namespace engine

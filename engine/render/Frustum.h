// The six planes of a camera's view volume, taken from its view-projection matrix, for culling
// boxes that cannot be seen.
#pragma once

#include <array>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Aabb.h"

namespace engine {

class Frustum {
public:
    // viewProjection maps world points to clip space with z from -w to w (OpenGL convention).
    static Frustum fromViewProjection(const glm::mat4& viewProjection);

    // False only when the box lies wholly outside one plane (a box near a corner may pass).
    bool intersects(const Aabb& box) const;
    bool contains(const glm::vec3& point) const;

    // Planes as (normal, distance) with the normal pointing inside: dot(n, p) + d >= 0 inside.
    const std::array<glm::vec4, 6>& planes() const { return planeList; }

private:
    std::array<glm::vec4, 6> planeList{};
};

}  // namespace engine

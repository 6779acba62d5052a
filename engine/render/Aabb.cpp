/*
 * Grows, transforms and compares boxes. A new box is inverted, so the first point encapsulated
 * becomes both corners.
 */
#include "engine/render/Aabb.h"

#include <cmath>
#include <glm/common.hpp>

namespace engine {

void Aabb::encapsulate(const glm::vec3& point) {
    min = glm::min(min, point);
    max = glm::max(max, point);
}

Aabb Aabb::transformed(const glm::mat4& matrix) const {
    if (empty()) return *this;
    // Centre and half-extent form: the new half-extent is |M| times the old one.
    const glm::vec3 c = center();
    const glm::vec3 e = size() * 0.5f;
    const glm::vec3 newCenter = glm::vec3(matrix * glm::vec4(c, 1.0f));
    glm::vec3 newExtent{0.0f};
    // glm indexes columns first. A quarter turn about Y takes half-extents (1, 2, 3) to (3, 2, 1).
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            newExtent[row] += std::abs(matrix[col][row]) * e[col];
    return Aabb{newCenter - newExtent, newCenter + newExtent};
}

// Boxes that merely touch count as intersecting.
bool Aabb::intersects(const Aabb& other) const {
    return min.x <= other.max.x && max.x >= other.min.x && min.y <= other.max.y && max.y >= other.min.y &&
           min.z <= other.max.z && max.z >= other.min.z;
}

}  // namespace engine

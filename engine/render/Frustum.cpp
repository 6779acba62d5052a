#include "engine/render/Frustum.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace engine {

Frustum Frustum::fromViewProjection(const glm::mat4& viewProjection) {
    // Rows of the matrix combine into the plane equations (Gribb and Hartmann).
    const glm::mat4 m = glm::transpose(viewProjection);
    Frustum f;
    f.planeList[0] = m[3] + m[0];  // left
    f.planeList[1] = m[3] - m[0];  // right
    f.planeList[2] = m[3] + m[1];  // bottom
    f.planeList[3] = m[3] - m[1];  // top
    f.planeList[4] = m[3] + m[2];  // near
    f.planeList[5] = m[3] - m[2];  // far
    for (auto& p : f.planeList) {
        const float length = glm::length(glm::vec3(p));
        if (length > 0.0f) p /= length;
    }
    return f;
}

bool Frustum::intersects(const Aabb& box) const {
    if (box.empty()) return false;
    for (const auto& p : planeList) {
        // The corner farthest along the plane's normal.
        const glm::vec3 positive{p.x >= 0.0f ? box.max.x : box.min.x, p.y >= 0.0f ? box.max.y : box.min.y,
                                 p.z >= 0.0f ? box.max.z : box.min.z};
        if (glm::dot(glm::vec3(p), positive) + p.w < 0.0f) return false;
    }
    return true;
}

bool Frustum::contains(const glm::vec3& point) const {
    for (const auto& p : planeList)
        if (glm::dot(glm::vec3(p), point) + p.w < 0.0f) return false;
    return true;
}

}  // namespace engine

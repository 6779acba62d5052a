// An axis-aligned box in world or model space: what the renderer culls against the camera.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <limits>

namespace engine {

struct Aabb {
    glm::vec3 min{std::numeric_limits<float>::max()};
    glm::vec3 max{std::numeric_limits<float>::lowest()};

    bool empty() const { return min.x > max.x || min.y > max.y || min.z > max.z; }
    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 size() const { return max - min; }
    void encapsulate(const glm::vec3& point);
    // The box around this box after the matrix is applied (its eight corners).
    Aabb transformed(const glm::mat4& matrix) const;
    bool intersects(const Aabb& other) const;
};

}  // namespace engine

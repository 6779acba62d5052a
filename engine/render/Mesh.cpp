/*
 * Gives each mesh its id, keeps its bounds and version in step with its arrays, and checks that
 * those arrays fit together. The arrays are public, so an edit goes unnoticed here until
 * markChanged runs.
 */
#include "engine/render/Mesh.h"

#include <glm/geometric.hpp>

#include "engine/core/Object.h"

namespace engine {

Mesh::Mesh() : meshId(nextInstanceId()) {}

Mesh::Mesh(std::string name) : meshId(nextInstanceId()), meshName(std::move(name)) {}

namespace {
int nextDrawOnlyId() {
    static int counter = 0;  // main thread only, like nextInstanceId
    // Decrementing first makes the ids -1, -2 and so on; 0 is never handed out.
    return --counter;
}
}  // namespace

Mesh::Mesh(std::string name, DrawOnly) : meshId(nextDrawOnlyId()), meshName(std::move(name)) {}

void Mesh::markChanged() {
    // Starting from an empty box lets the bounds shrink as well as grow.
    localBounds = Aabb{};
    for (const auto& p : positions)
        localBounds.encapsulate(p);
    ++meshVersion;
}

bool Mesh::isValid() const {
    if (normals.size() != positions.size() || colors.size() != positions.size()) return false;
    if (indices.size() % 3 != 0) return false;
    for (uint32_t i : indices)
        if (i >= positions.size()) return false;
    size_t end = 0;
    for (const FacingPart& part : facingParts) {
        // After a run of 6 indices from 0, the next may start at 6 but not at 3.
        if (part.firstIndex < end || part.indexCount % 3 != 0) return false;
        end = size_t{part.firstIndex} + part.indexCount;
        if (end > indices.size()) return false;
    }
    return true;
}

bool Mesh::FacingPart::seenFrom(const glm::vec3& point) const {
    return glm::dot(normal, point) > offset;
}

void Mesh::clear() {
    positions.clear();
    normals.clear();
    colors.clear();
    indices.clear();
    facingParts.clear();
    markChanged();
}

}  // namespace engine

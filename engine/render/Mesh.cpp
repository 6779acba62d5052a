#include "engine/render/Mesh.h"

#include "engine/core/Object.h"

namespace engine {

Mesh::Mesh() : meshId(nextInstanceId()) {}

Mesh::Mesh(std::string name) : meshId(nextInstanceId()), meshName(std::move(name)) {}

namespace {
int nextDrawOnlyId() {
    static int counter = 0;  // main thread only, like nextInstanceId
    return --counter;
}
}  // namespace

Mesh::Mesh(std::string name, DrawOnly) : meshId(nextDrawOnlyId()), meshName(std::move(name)) {}

void Mesh::markChanged() {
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
    return true;
}

void Mesh::clear() {
    positions.clear();
    normals.clear();
    colors.clear();
    indices.clear();
    markChanged();
}

}  // namespace engine

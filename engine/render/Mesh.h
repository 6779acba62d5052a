// Triangle geometry the renderer draws: positions, normals, vertex colours and indices. The
// renderer uploads a mesh once and again only when its version moves on (markChanged).
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "engine/render/Aabb.h"

namespace engine {

class Mesh {
public:
    Mesh();
    explicit Mesh(std::string meshName);
    // A mesh only the renderer sees (a far copy of another): its id comes from a count of its own,
    // below zero, so making one leaves the ids of every later object, and all seeded by them, alone.
    struct DrawOnly {};
    Mesh(std::string meshName, DrawOnly);

    int id() const { return meshId; }  // unique per process; the renderer keys its buffers on it
    const std::string& name() const { return meshName; }

    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    // RGB 0 to 1; alpha is how much the face is lit: 1 lit by sun and ambient, 0 glows at its
    // own colour (lamps, indicators, screens).
    std::vector<glm::vec4> colors;
    std::vector<uint32_t> indices;  // three per triangle

    // A run of indices seen only from in front of a plane (a building's wall and its windows):
    // from behind it every one of its faces is turned away or hidden, so the renderer leaves the
    // run out. Plane: dot(normal, p) = offset, in the mesh's own space. Runs are in index order and
    // do not overlap; indices in no run are always drawn.
    struct FacingPart {
        uint32_t firstIndex = 0, indexCount = 0;
        glm::vec3 normal{0.0f, 1.0f, 0.0f};
        float offset = 0.0f;
        bool seenFrom(const glm::vec3& point) const;
    };
    std::vector<FacingPart> facingParts;

    // Call after editing the arrays: recomputes the bounds and bumps the version.
    void markChanged();
    uint32_t version() const { return meshVersion; }
    const Aabb& bounds() const { return localBounds; }

    size_t vertexCount() const { return positions.size(); }
    size_t triangleCount() const { return indices.size() / 3; }
    // Arrays of one length, every index in range, facing parts in order within the indices.
    bool isValid() const;
    void clear();

private:
    int meshId;
    std::string meshName;
    uint32_t meshVersion = 0;
    Aabb localBounds;
};

}  // namespace engine

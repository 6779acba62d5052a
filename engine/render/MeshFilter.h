// Holds the mesh that the object's MeshRenderer draws. Meshes are shared between copies. A far
// mesh (optional) is a plainer copy drawn instead once the object is farther from the camera than
// farDistance, where its details would be smaller than a pixel; it must fit in the mesh's box.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshFilter : public Component {
public:
    MeshFilter() = default;
    explicit MeshFilter(std::shared_ptr<Mesh> shared) : mesh(std::move(shared)) {}

    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Mesh> farMesh;
    float farDistance = 0.0f;  // world units from the camera to the nearest point of the box

    // The mesh to draw at `squaredDistance` (camera to the nearest point of the box).
    const std::shared_ptr<Mesh>& meshAt(float squaredDistance) const {
        return farMesh && squaredDistance > farDistance * farDistance ? farMesh : mesh;
    }
};

}  // namespace engine

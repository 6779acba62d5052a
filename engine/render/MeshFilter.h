// Holds the mesh that the object's MeshRenderer draws. Meshes are shared between copies.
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
};

}  // namespace engine

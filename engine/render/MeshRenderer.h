// Draws the object's MeshFilter mesh with a material at the object's render pose. Renderers
// that are active and enabled are listed for the renderer; `visible` hides one without
// disabling it. castShadow puts a soft blob of shadowSize (x by z) on the ground under it.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <span>

#include "engine/core/Component.h"
#include "engine/render/Aabb.h"
#include "engine/render/Material.h"

namespace engine {

class MeshFilter;
class Mesh;

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(const Material& initial) : material(initial) {}

    Material material;
    bool visible = true;
    bool castShadow = false;
    glm::vec2 shadowSize{0.0f};  // world units across X and along Z

    // The mesh of the object's MeshFilter; null when there is none or it is empty.
    const Mesh* mesh() const;
    // The object's MeshFilter (looked up once it exists).
    const MeshFilter* meshFilter() const;
    // The mesh's box placed by the given world matrix; empty without a mesh.
    Aabb worldBounds(const glm::mat4& world) const;

    static std::span<MeshRenderer* const> all();

    void onEnable() override;
    void onDisable() override;

private:
    mutable const MeshFilter* filter = nullptr;  // found on enable or on first use
};

}  // namespace engine

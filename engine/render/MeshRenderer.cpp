/*
 * Ties a renderer to its object's filter and lists it while enabled. The filter pointer is cached
 * but the mesh is read through it each time, so swapping the filter's mesh takes effect at once.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/ComponentRegistry.h"
#include "engine/render/MeshFilter.h"

namespace engine {

const MeshFilter* MeshRenderer::meshFilter() const {
    // A failed lookup is retried on the next call.
    if (!filter) filter = getComponent<MeshFilter>();
    return filter;
}

const Mesh* MeshRenderer::mesh() const {
    const MeshFilter* f = meshFilter();
    if (!f || !f->mesh || f->mesh->indices.empty()) return nullptr;
    return f->mesh.get();
}

Aabb MeshRenderer::worldBounds(const glm::mat4& world) const {
    const Mesh* m = mesh();
    return m ? m->bounds().transformed(world) : Aabb{};
}

std::span<MeshRenderer* const> MeshRenderer::all() {
    return ComponentRegistry<MeshRenderer>::all();
}

void MeshRenderer::onEnable() {
    filter = getComponent<MeshFilter>();
    ComponentRegistry<MeshRenderer>::add(this);
}

void MeshRenderer::onDisable() {
    ComponentRegistry<MeshRenderer>::remove(this);
}

}  // namespace engine

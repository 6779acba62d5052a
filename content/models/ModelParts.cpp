/*
 * Creates an object and gives it the pair of components a visible model part needs: a filter that
 * holds the shared mesh and a renderer with the material.
 */
#include "content/models/ModelParts.h"

#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace content {

engine::GameObject& addMeshObject(engine::Scene& scene, engine::Transform* parent, std::string name,
                                  std::shared_ptr<engine::Mesh> mesh, const engine::Material& material) {
    engine::GameObject& object = scene.createObject(std::move(name), parent);
    object.addComponent<engine::MeshFilter>(std::move(mesh));
    object.addComponent<engine::MeshRenderer>(material);
    return object;
}

}  // namespace content

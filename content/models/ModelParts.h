// Small helpers shared by the procedural model builders: colours (lit or glowing) and the
// child objects that carry a mesh.
#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace content {

// A lit vertex colour.
inline glm::vec4 lit(const glm::vec3& rgb) {
    return {rgb, 1.0f};
}
// A glowing vertex colour (lamps): drawn at its own colour whatever the light.
inline glm::vec4 glow(const glm::vec3& rgb) {
    return {rgb, 0.0f};
}

// A new object under `parent` (none: at the top) that draws `mesh`.
engine::GameObject& addMeshObject(engine::Scene& scene, engine::Transform* parent, std::string name,
                                  std::shared_ptr<engine::Mesh> mesh, const engine::Material& material = {});

// Colour from 0-255 components.
inline glm::vec3 rgb255(int r, int g, int b) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f};
}

}  // namespace content

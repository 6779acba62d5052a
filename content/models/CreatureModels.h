// Stylised low-poly animals for the animal builds: body, head, legs, tail and ears in one mesh
// under "Model", with a blob shadow tagged "Shadow".
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace content {

bool isCreatureModel(const std::string& id);
// Null for an id that is not an animal.
engine::GameObject* buildCreature(engine::Scene& scene, const std::string& id, const std::string& name);

}  // namespace content

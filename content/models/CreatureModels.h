// Stylised low-poly animals for the animal builds, rigged for their clips: under "Model/Rig" the
// body, and the head, tail and four legs ("LegFL", "LegFR", "LegBL", "LegBR") on their own
// pivots; a blob shadow tagged "Shadow".
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace content {

bool isCreatureModel(const std::string& id);
// Null for an id that is not an animal.
engine::GameObject* buildCreature(engine::Scene& scene, const std::string& id, const std::string& name);

}  // namespace content

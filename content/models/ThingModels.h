// Stylised objects for the "things" builds (kite, anvil, paper plane, bottle rocket, frisbee,
// drone): one mesh under "Model", with a blob shadow tagged "Shadow".
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace content {

bool isThingModel(const std::string& id);
// Null for an id that is not a thing.
engine::GameObject* buildThing(engine::Scene& scene, const std::string& id, const std::string& name);

}  // namespace content

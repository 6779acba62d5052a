// The scenery of the countryside and the coast: hay bales, fences and barns beside fields, palms,
// beach huts, rocks and sailing boats by the sea. One shared mesh per id under "Model".
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace content {

// "scenery.haybale", "scenery.fence", "scenery.barn", "scenery.palm", "scenery.beachhut",
// "scenery.rock", "scenery.boat", and for the horizon "scenery.hill" and "scenery.lighthouse".
const std::vector<std::string>& sceneryModelIds();
bool isSceneryModel(const std::string& id);
// Null for an id that is not one of these.
engine::GameObject* buildScenery(engine::Scene& scene, const std::string& id, const std::string& name);

}  // namespace content

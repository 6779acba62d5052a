// Every procedural model by id: the racers named in the scene data ("vehicle.hatchback",
// "animal.horse", "thing.kite", ...), traffic ("traffic.car", "traffic.van", "traffic.truck",
// "traffic.bus", "traffic.tractor"), the road blocks of the city, the countryside and the coast
// ("road.block", "road.block.country", "road.block.coast": ground, kerbs and lines, with the
// driving surface on their "Surface" child), scenery ("scenery.tree", "scenery.pine",
// "scenery.lamppost", "scenery.building0" to "scenery.building3", and those of SceneryModels) and items
// ("item.coin", "item.turbo", "item.ramp", "item.checkpoint"). Meshes are made once and shared
// by all copies.
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace content {

class ModelLibrary {
public:
    ModelLibrary() = delete;

    static bool has(const std::string& id);
    static std::vector<std::string> ids();
    // A new copy of the model under a root object named `name` (the id when empty), standing on
    // y = 0 and facing +Z. Null and one log line for an unknown id.
    static engine::GameObject* build(engine::Scene& scene, const std::string& id,
                                     const std::string& name = {});
    // Night extras made with a model (light pools of headlights and lamps): shown or hidden.
    static void showNightLights(engine::GameObject& root, bool on);
};

}  // namespace content

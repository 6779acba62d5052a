// Builds the player's racers of the roster (one racing object each, hidden until chosen) and the
// race's lane manager and touch input, from the scene data and data/racing.json.
#pragma once

#include "content/RacingSettings.h"
#include "content/SceneData.h"
#include "engine/Engine.h"

class CoreConfig;

namespace content {

class RacersBuilder {
public:
    RacersBuilder() = delete;

    // The physics layers must be set up first (RacingSettings::applyPhysics).
    static void build(engine::Scene& scene, engine::GameObject& manager, CoreConfig& config,
                      const std::vector<RacerLook>& looks, const RacingSettings& racing);
};

}  // namespace content

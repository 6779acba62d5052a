// Builds the race's visual effects: the particle manager with its templates and an attach node
// per racer for each racer effect, the speed lines under the main camera, and the blinking
// lamps of the checkpoint gates.
#pragma once

#include "content/TrafficSettings.h"
#include "engine/Engine.h"
#include "game/core/CoreConfig.h"

class ParticlesManager;

namespace content {

class EffectsBuilder {
public:
    EffectsBuilder() = delete;

    // The racers must exist (CoreConfig::players[i].playerGameplay) and the physics layers be named.
    static ParticlesManager& build(engine::Scene& scene, const CoreConfig& config,
                                   const TrafficSettings& traffic);
};

}  // namespace content

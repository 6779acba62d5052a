// Builds the road and the pools of road objects from data/track.json: the pool manager, the
// track generator and manager, and the scenery that keeps its distance ahead of the racer.
#pragma once

#include "content/TrackSettings.h"
#include "engine/Engine.h"

class PoolManager;

namespace content {

class TrackBuilder {
public:
    TrackBuilder() = delete;

    // Every template the settings name must be defined on the scene before the first frame.
    static PoolManager& build(engine::Scene& scene, engine::GameObject& manager, const TrackSettings& track);
};

}  // namespace content

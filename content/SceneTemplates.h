// The named templates the pools and the road copy: traffic of the build's category with its
// Opponent, coins, turbo items, ramps and checkpoint gates with their trigger volumes, the road
// blocks of each theme with their scenery and random surface, and the skyline that keeps ahead
// of the racer. Each is physics and logic from the
// game's factories plus a procedural model.
#pragma once

#include "content/TrackSettings.h"
#include "content/TrafficSettings.h"
#include "engine/Engine.h"
#include "game/types/GameVariant.h"

namespace content {

class SceneTemplates {
public:
    SceneTemplates() = delete;

    // The physics layers must be named first (RacingSettings::applyPhysics).
    // At night the lamps and headlights of the copies cast their light pools. The road blocks
    // draw their surfaces from the materials `track` names for their templates. Animal and thing
    // traffic carries the clips of `animation` (none for GameAnimation::None).
    static void defineAll(engine::Scene& scene, GameCategory category, bool night,
                          const TrafficSettings& traffic, const TrackSettings& track,
                          GameAnimation animation = GameAnimation::None);

    // The model id of each traffic size for a category ("traffic.small" ... "traffic.long").
    static const char* trafficModel(GameCategory category, const std::string& size);
};

}  // namespace content

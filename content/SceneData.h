// What a scene data file yields: the filled configuration and, per racer, the name and model id
// the content layer builds the racer's objects from.
#pragma once

#include <string>
#include <vector>

#include "game/core/CoreConfig.h"

namespace content {

// The parts of a racer the configuration does not hold: how the scene shows it.
struct RacerLook {
    std::string name;   // shown on the selection screen and in logs; unique in a roster
    std::string model;  // id of the procedural model the content layer builds, e.g. "vehicle.hatchback"
};

struct SceneData {
    CoreConfig config;              // not registered; the scene registers its own copy
    std::vector<RacerLook> racers;  // same order and length as config.players

    // One line for the start-up log, e.g.
    // "Forward · Vehicle · shots Off · ramps On · Land · Day · 6 racers: Comet, Brick, ..."
    std::string summary() const;
};

}  // namespace content

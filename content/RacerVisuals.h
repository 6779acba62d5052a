// Dresses the racers of the roster with their procedural models: each racer's model hangs under its
// "Model" child, the model's wheels turn with the racer's speed, and its blob shadow sits on the
// racer's own "Shadow" object, the one the racer hides in a jump. Each carries the player's cue,
// which no traffic has.
#pragma once

#include <vector>

#include "content/SceneData.h"
#include "engine/Engine.h"

class CoreConfig;

namespace content {

class RacerVisuals {
public:
    RacerVisuals() = delete;

    // For every racer of the configuration that has a racing object (CoreConfig::PlayerData::
    // playerGameplay), the model of its look. A racer without a look or with an unknown model id
    // keeps no model (one log line from the model library) and still races.
    static void build(engine::Scene& scene, const CoreConfig& config, const std::vector<RacerLook>& looks);

    // Puts the model `modelId` on one racer object; false when there is no such model.
    static bool dress(engine::Scene& scene, engine::GameObject& racer, const std::string& modelId,
                      bool night);
};

}  // namespace content

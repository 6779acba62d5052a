// The body animation of animal and thing racers, made here like their models: keyframed clips
// ("Run", "SlipSteam", "Hit", "Turbo", "TimeOut", "Dead", "Jump"; traffic: "Run" and "Hit") on the
// model's "Rig" and its limbs, and the component of the build's animation kind that plays them:
// the clip player (Legacy) or the state machine (Nodal).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/animation/AnimationClip.h"
#include "game/types/GameVariant.h"

namespace content {

class RacerClips {
public:
    RacerClips() = delete;

    // The clips of a model, with curves on `rigPath` ("Model/hare/Model/Rig") and its limbs.
    // Empty for a model that has no clips (vehicles).
    static std::vector<std::shared_ptr<engine::AnimationClip>> clipsFor(const std::string& modelId,
                                                                        const std::string& rigPath,
                                                                        bool opponent);

    // Gives `racer` (a player's racing object or a traffic copy, the model already hung below it)
    // the animation component of `kind` with the model's clips. Nothing for GameAnimation::None,
    // a vehicle, or a model without a "Rig".
    static void attach(engine::GameObject& racer, const std::string& modelId, GameAnimation kind,
                       bool opponent);
};

}  // namespace content

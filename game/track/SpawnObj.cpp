// The direction-dependent views of a spawn schedule entry.
#include "game/track/SpawnObj.h"

#include "game/core/CoreConfig.h"
#include "game/core/GameplayData.h"

namespace {

// The registered configuration decides; without one (tools, tests) the race's snapshot does.
bool forwardGame() {
    // The configuration pointer is looked up again at each call and nothing is cached here, so a
    // changed direction shows at the next read.
    const CoreConfig* config = CoreConfig::Instance();
    const GameDirection direction = config != nullptr ? config->gameDirection : GameplayData::GameDirection;
    // Each direction other than Forward gives false here, which is how backward and static games
    // come to share the _BS values.
    return direction == GameDirection::Forward;
}

}  // namespace

// Distances come as five _F values, then the same five for _BS. All are floats, so swapped
// arguments still compile. The current range and nextSpawnPos keep their zero defaults; they are
// not derived from the start range here.
SpawnObj::SpawnObj(PoolObjType type_, int32_t priority_, bool ignore_, float startDistMin_F_,
                   float startDistMax_F_, float endDistMin_F_, float endDistMax_F_, float distDelta_F_,
                   float startDistMin_BS_, float startDistMax_BS_, float endDistMin_BS_, float endDistMax_BS_,
                   float distDelta_BS_)
    : type(type_),
      priority(priority_),
      ignore(ignore_),
      startDistMin_F(startDistMin_F_),
      startDistMax_F(startDistMax_F_),
      endDistMin_F(endDistMin_F_),
      endDistMax_F(endDistMax_F_),
      distDelta_F(distDelta_F_),
      startDistMin_BS(startDistMin_BS_),
      startDistMax_BS(startDistMax_BS_),
      endDistMin_BS(endDistMin_BS_),
      endDistMax_BS(endDistMax_BS_),
      distDelta_BS(distDelta_BS_) {}

float SpawnObj::StartDistMin() const {
    return forwardGame() ? startDistMin_F : startDistMin_BS;
}
float SpawnObj::StartDistMax() const {
    return forwardGame() ? startDistMax_F : startDistMax_BS;
}
float SpawnObj::EndDistMin() const {
    return forwardGame() ? endDistMin_F : endDistMin_BS;
}
float SpawnObj::EndDistMax() const {
    return forwardGame() ? endDistMax_F : endDistMax_BS;
}
// Picks by the same test as the range getters, so the step belongs to the same set as the bounds
// it moves.
float SpawnObj::DistDelta() const {
    return forwardGame() ? distDelta_F : distDelta_BS;
}

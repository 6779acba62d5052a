// Builds the traffic's scene objects from the traffic settings: an opponent (body, box, the
// category's Opponent, model root, indicator lamps, muzzle, shadow) and a shot (trigger box and
// Shot). Used by the scene builder for the pool templates and by the tests.
#pragma once

#include <string>

#include "game/racers/Opponent.h"
#include "game/racers/OpponentSettings.h"
#include "game/racers/Shot.h"
#include "game/types/GameVariant.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

class OpponentFactory {
public:
    OpponentFactory() = delete;

    // Root "name" on the "Opponent" layer with the racers' body setup (PlayerFactory::setUpBody:
    // mass and drag from the settings, no gravity, Y and rotations frozen), a BoxCollider and the
    // Opponent subclass of the category with the settings' tuning. Children: "Model" (the root for
    // the mesh), the lamps "IndicatorLeft" and "IndicatorRight" (tagged so, switched off), the
    // muzzle "Muzzle" (tagged "Shot"), "Shadow" (tagged so) and "ItemSlipsteam" (the slipstream
    // marker, 2 units behind the box; the scene adds its mesh and clip). Lamps, muzzle and marker
    // sit at the -Z end, which faces the player in every direction of play, and do not turn with
    // the model, so the left lamp is always on the world's left. The object is active; the pool
    // deactivates it.
    static engine::GameObject& createOpponent(engine::Scene& scene, const OpponentSettings& settings,
                                              ::GameCategory category, Opponent::OpponentBehaviour behaviour,
                                              const std::string& name);

    // Root "name" on the "Shot" layer with a trigger BoxCollider of the settings' size and a Shot
    // with their speeds and lifetime. Inactive: the particle manager enables it at a muzzle.
    // The layers must be named first (content::RacingSettings::applyPhysics); the collision
    // matrix must let "Shot" meet "Player" only, and "Opponent" meet "Player", "Opponent", "Ramp".
    static engine::GameObject& createShot(engine::Scene& scene, const OpponentSettings& settings,
                                          const std::string& name);
};

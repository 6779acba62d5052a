// The racers' scene data (data/racing.json): physics layers and what collides with what, the
// player's and the traffic's body settings, and the player's touch and ramp tuning.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/data/LoadResult.h"
#include "game/racers/PlayerFactory.h"

namespace engine {
class PhysicsWorld;
}  // namespace engine

namespace content {

// The file format, one JSON object (every key required unless marked optional):
//
//   about            text, optional; not read by the game
//   physics
//     fixedDeltaTime seconds per physics step, above 0 and at most 0.1
//     gravity        [x, y, z]
//     layers         layer names by number, 1 to 32 of them, unique, not empty; the first is
//                    layer 0 and must be "Default"; "Player", "Opponent" and "Ramp" are required
//     collisions     list of [name, name] pairs that collide; every pair not listed does not
//   player
//     body           layer (a name from layers), mass (above 0), drag, angularDrag (not below 0),
//                    useGravity, freezePositionY, freezeRotation, continuousCollision (booleans),
//                    colliderCenter [x, y, z], colliderSize [x, y, z] (each above 0)
//     deltaSensitive seconds, not below 0
//     v0z, accelChangeLaneFactorZ (0 to 1), accelTurbo (above 0)
//     lift           height, length (above 0), rot
//     bounce         height, length, speed (above 0), rot
//     jump           v0y, speed, g (above 0), rot, parabAngle, bounceParabAngle (0 to pi/2, radians)
//   opponent         object, optional; its "body" (same form as the player's) is optional and the
//                    traffic's other keys live in data/traffic.json
//
// Refused, with "<file>: <place>: <what is wrong>" (the place such as player.body.mass): text that
// is not JSON, a key given twice, an unknown key, a missing key, a value of the wrong type or
// outside its range, a layer name that is unknown or given twice.
struct RacingSettings {
    float fixedDeltaTime = 0.02f;
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    std::vector<std::string> layers{"Default", "Player", "Opponent", "Ramp", "Item", "Shot"};
    std::vector<std::pair<std::string, std::string>> collisions;  // pairs that collide
    RacerBodySettings playerBody;
    float deltaSensitive = 0.25f;  // PlayerInput::deltaSensitive
    PlayerTuning player;
    RacerBodySettings opponentBody{.layer = "Opponent"};

    // Names the layers, sets the collision matrix (only the listed pairs collide), the gravity and
    // the fixed step. Call before any racer is built.
    void applyPhysics(engine::PhysicsWorld& physics) const;

    using Result = engine::json::LoadResult<RacingSettings>;
    // Reads a file; a refusal is the one message, also logged.
    static Result loadFile(const std::filesystem::path& file);
    // Checks text already read; `fileName` names it in the message.
    static Result parse(std::string_view text, const std::string& fileName);
};

}  // namespace content

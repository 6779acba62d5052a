// Builds a player's racer object: the root with its body, box and category Player, the "Model"
// child that the visual model hangs from, the "Shadow" child and, for vehicles, spinning wheels.
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <string>

#include "engine/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "game/types/GameVariant.h"

class Player;

// How a racer's physics body is set up (the scene's choice; the force model does not read it).
struct RacerBodySettings {
    std::string layer = "Player";  // physics layer of the root object
    float mass = 1000.0f;          // the hit impulses (3000 sideways, 20000 back) are sized for this
    float drag = 0.0f;             // the force model does its own damping
    float angularDrag = 0.05f;
    bool useGravity = false;  // racers stay on the road plane; jumps move the transform
    uint32_t constraints =
        engine::RigidbodyConstraints::FreezePositionY | engine::RigidbodyConstraints::FreezeRotation;
    bool continuousCollision = true;  // substeps at speed, so a racer cannot pass through traffic
    glm::vec3 colliderCenter{0.0f, 0.6f, 0.0f};
    glm::vec3 colliderSize{1.8f, 1.2f, 4.0f};
};

// The Player values the scene sets on the racer (the others keep their construction defaults).
struct PlayerTuning {
    float v0z = 0.0f;  // forward launch speed of the ramp parabola
    float accelChangeLaneFactorZ = 0.2f;
    float accelTurbo = 100.0f;
    float liftHeight = 2.0f, liftLength = 6.0f, liftRot = 3.75f;
    float bounceHeight = 0.1f, bounceLength = 0.5f, bounceRot = 2.0f, bounceSpeed = 7.0f;
    float v0y = 30.0f, jumpRot = -1.0f, jumpSpeed = 5.0f;
    float jumpParabAngle = 0.62831855f, bounceParabAngle = 0.34906587f, g = 9.8f;
};

class PlayerFactory {
public:
    PlayerFactory() = delete;

    // A racer at `position`, built in this order so that the Player finds its parts when it is
    // created: root (layer, Rigidbody, BoxCollider), "Model", the "Shadow" (tagged "Shadow"),
    // four wheels under the model for vehicles, then the PlayerVehicle / PlayerAnimal / PlayerThing.
    // The scene's physics layers must be set up before (the layer is looked up by name; an unknown
    // name is logged and the racer stays on layer 0).
    static Player& createPlayer(engine::Scene& scene, const std::string& name, GameCategory category,
                                const RacerBodySettings& body, const PlayerTuning& tuning,
                                const glm::vec3& position = glm::vec3(0.0f));

    // Sets a Rigidbody and a BoxCollider on `object` from the settings; shared with the traffic.
    static void setUpBody(engine::GameObject& object, const RacerBodySettings& body);
};

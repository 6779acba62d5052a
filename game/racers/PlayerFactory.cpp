// The player's racer as an object tree, with its body settings applied.
#include "game/racers/PlayerFactory.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/racers/PlayerAnimal.h"
#include "game/racers/PlayerThing.h"
#include "game/racers/PlayerVehicle.h"
#include "game/racers/WheelGameplay.h"

// Gives the object its layer, its Rigidbody and its box in one pass; createPlayer calls it before
// it looks the Rigidbody up. It adds components without checking for existing ones, so call it
// once for an object.
void PlayerFactory::setUpBody(engine::GameObject& object, const RacerBodySettings& body) {
    auto& physics = object.scene().getOrAddSystem<engine::PhysicsWorld>();
    const int layer = physics.layerFromName(body.layer);
    if (layer < 0)
        engine::log().error("Racer {}: the physics layer \"{}\" does not exist; the racer stays on layer 0",
                            object.name(), body.layer);
    else
        object.setLayer(layer);
    auto& rb = object.addComponent<engine::Rigidbody>();
    rb.setMass(body.mass);
    rb.setDrag(body.drag);
    rb.setAngularDrag(body.angularDrag);
    rb.setUseGravity(body.useGravity);
    rb.setConstraints(body.constraints);
    rb.setCollisionDetectionMode(body.continuousCollision ? engine::CollisionDetectionMode::Continuous
                                                          : engine::CollisionDetectionMode::Discrete);
    auto& box = object.addComponent<engine::BoxCollider>();
    // With the default settings the centre is 0.6 up and the box 1.2 high, so its underside lies
    // at 0.6 - 0.6 = 0, level with the object's origin. Change the height and the centre together
    // to keep it there.
    box.setCenter(body.colliderCenter);
    box.setSize(body.colliderSize);
}

namespace {

// Returns the new component as a Player reference, which gives the three branches of the category
// choice in createPlayer one common type.
template <class T>
Player& addPlayer(engine::GameObject& object) {
    return object.addComponent<T>();
}

}  // namespace

Player& PlayerFactory::createPlayer(engine::Scene& scene, const std::string& name, GameCategory category,
                                    const RacerBodySettings& body, const PlayerTuning& tuning,
                                    const glm::vec3& position) {
    engine::GameObject& root = scene.createObject(name);
    root.transform().setPosition(position);
    setUpBody(root, body);
    // Can only be fetched after setUpBody, which adds it. The wheels keep this pointer.
    auto* rb = root.getComponent<engine::Rigidbody>();

    engine::GameObject& model = scene.createObject("Model", &root.transform());
    engine::GameObject& shadow = scene.createObject("Shadow", &root.transform());
    shadow.setTag("Shadow");
    // Raised by 0.01 so that the shadow does not share a plane with a surface at the root's own
    // height.
    shadow.transform().setLocalPosition({0.0f, 0.01f, 0.0f});

    // The default box of 1.8 by 4.0 gives x = 0.9 - 0.15 = 0.75 and z = 2.0 - 0.6 = 1.4, so
    // "WheelFL" sits at (-0.75, 0.35, 1.4). A box must be wider than 0.3 and longer than 1.2, or
    // the offsets turn negative and the wheels change sides.
    if (category == GameCategory::Vehicle) {
        // Wheels at the corners of the box, their axles on the racer's right axis.
        const float x = body.colliderSize.x * 0.5f - 0.15f;
        const float z = body.colliderSize.z * 0.5f - 0.6f;
        const float y = 0.35f;
        const struct {
            const char* name;
            glm::vec3 at;
        } wheels[] = {{"WheelFL", {-x, y, z}},
                      {"WheelFR", {x, y, z}},
                      {"WheelBL", {-x, y, -z}},
                      {"WheelBR", {x, y, -z}}};
        for (const auto& w : wheels) {
            engine::GameObject& wheel = scene.createObject(w.name, &model.transform());
            wheel.transform().setLocalPosition(w.at);
            wheel.addComponent<WheelGameplay>().characterRigidbody = rb;
        }
    }

    // A category that is neither Vehicle nor Animal ends up as a PlayerThing.
    Player& player = category == GameCategory::Vehicle  ? addPlayer<PlayerVehicle>(root)
                     : category == GameCategory::Animal ? addPlayer<PlayerAnimal>(root)
                                                        : addPlayer<PlayerThing>(root);
    // The tuning is written once addComponent has returned, so whatever the Player does while it
    // is being added still sees its construction defaults.
    player.v0z = tuning.v0z;
    player.accelChangeLaneFactorZ = tuning.accelChangeLaneFactorZ;
    player.accelTurbo = tuning.accelTurbo;
    player.liftHeight = tuning.liftHeight;
    player.liftLength = tuning.liftLength;
    player.liftRot = tuning.liftRot;
    player.bounceHeight = tuning.bounceHeight;
    player.bounceLength = tuning.bounceLength;
    player.bounceRot = tuning.bounceRot;
    player.bounceSpeed = tuning.bounceSpeed;
    player.v0y = tuning.v0y;
    player.jumpRot = tuning.jumpRot;
    player.jumpSpeed = tuning.jumpSpeed;
    player.jumpParabAngle = tuning.jumpParabAngle;
    player.bounceParabAngle = tuning.bounceParabAngle;
    player.g = tuning.g;
    return player;
}

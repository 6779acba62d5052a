// The traffic's object builders.
#include "game/racers/OpponentFactory.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/racers/OpponentAnimal.h"
#include "game/racers/OpponentThing.h"
#include "game/racers/OpponentVehicle.h"

namespace {

int layerOrDefault(const engine::PhysicsWorld& world, const char* name) {
    const int layer = world.layerFromName(name);
    if (layer >= 0) return layer;
    engine::log().error("Traffic: the physics layer \"{}\" is not named; the object goes on layer 0", name);
    return 0;
}

engine::GameObject& child(engine::Scene& scene, engine::GameObject& parent, const std::string& name,
                          const std::string& tag, const glm::vec3& localPosition) {
    engine::GameObject& object = scene.createObject(name, &parent.transform());
    object.setTag(tag);
    object.transform().setLocalPosition(localPosition);
    return object;
}

Opponent& addOpponent(engine::GameObject& root, ::GameCategory category) {
    switch (category) {
        case ::GameCategory::Animal:
            return root.addComponent<OpponentAnimal>();
        case ::GameCategory::Thing:
            return root.addComponent<OpponentThing>();
        case ::GameCategory::Vehicle:
            break;
    }
    return root.addComponent<OpponentVehicle>();
}

}  // namespace

engine::GameObject& OpponentFactory::createOpponent(engine::Scene& scene, const OpponentSettings& settings,
                                                    ::GameCategory category,
                                                    Opponent::OpponentBehaviour behaviour,
                                                    const std::string& name) {
    auto& world = scene.getOrAddSystem<engine::PhysicsWorld>();
    engine::GameObject& root = scene.createObject(name);
    root.setLayer(layerOrDefault(world, "Opponent"));

    // Children first: the opponent finds its lamps, muzzle and shadow when it is first enabled.
    const glm::vec3 size = settings.colliderSize;
    const glm::vec3 centre = settings.colliderCenter;
    const float back = centre.z - size.z * 0.5f;
    child(scene, root, "Model", "Untagged", glm::vec3(0.0f));
    const float lampY = centre.y + size.y * 0.25f;
    child(scene, root, "IndicatorLeft", "IndicatorLeft", {centre.x - size.x * 0.4f, lampY, back});
    child(scene, root, "IndicatorRight", "IndicatorRight", {centre.x + size.x * 0.4f, lampY, back});
    child(scene, root, "Muzzle", "Shot", {centre.x, centre.y, back - 0.5f * settings.shotSize.z - 0.1f});
    child(scene, root, "Shadow", "Shadow", {centre.x, 0.02f, centre.z});

    auto& rb = root.addComponent<engine::Rigidbody>();
    rb.setMass(settings.mass);
    rb.setDrag(settings.drag);
    rb.setAngularDrag(settings.angularDrag);
    rb.setUseGravity(false);
    rb.setConstraints(engine::RigidbodyConstraints::FreezePositionY |
                      engine::RigidbodyConstraints::FreezeRotation);
    auto& box = root.addComponent<engine::BoxCollider>();
    box.setSize(size);
    box.setCenter(centre);

    Opponent& opponent = addOpponent(root, category);
    opponent.behaviour = behaviour;
    opponent.applySettings(settings);
    return root;
}

engine::GameObject& OpponentFactory::createShot(engine::Scene& scene, const OpponentSettings& settings,
                                                const std::string& name) {
    auto& world = scene.getOrAddSystem<engine::PhysicsWorld>();
    engine::GameObject& root = scene.createObject(name);
    root.setLayer(layerOrDefault(world, "Shot"));
    root.setActive(false);
    auto& box = root.addComponent<engine::BoxCollider>();
    box.setSize(settings.shotSize);
    box.setIsTrigger(true);
    auto& shot = root.addComponent<Shot>();
    shot.speedMin = settings.shotSpeedMin;
    shot.speedMax = settings.shotSpeedMax;
    shot.lifetime = settings.shotLifetime;
    return root;
}

void OpponentFactory::setTrafficCollisions(engine::PhysicsWorld& world) {
    const int opponent = world.layerFromName("Opponent");
    const int shot = world.layerFromName("Shot");
    const int player = world.layerFromName("Player");
    const int ramp = world.layerFromName("Ramp");
    for (int layer = 0; layer < engine::LayerMatrix::layerCount; ++layer) {
        if (opponent >= 0)
            world.setLayerCollision(opponent, layer, layer == player || layer == opponent || layer == ramp);
        if (shot >= 0) world.setLayerCollision(shot, layer, layer == player);
    }
}

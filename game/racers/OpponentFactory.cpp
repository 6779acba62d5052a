// The traffic's object builders.
#include "game/racers/OpponentFactory.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/racers/ItemSlipsteam.h"
#include "game/racers/OpponentAnimal.h"
#include "game/racers/OpponentThing.h"
#include "game/racers/OpponentVehicle.h"
#include "game/racers/PlayerFactory.h"

namespace {

// A negative number from the world means that no layer has this name; the error is logged and the
// object is still built, on layer 0.
int layerOrDefault(const engine::PhysicsWorld& world, const char* name) {
    const int layer = world.layerFromName(name);
    if (layer >= 0) return layer;
    engine::log().error("Traffic: the physics layer \"{}\" is not named; the object goes on layer 0", name);
    return 0;
}

// The position is relative to the parent. The tag matters as much as the place: Opponent looks up
// its lamps and muzzle by tag, so a changed string here leaves them unfound.
engine::GameObject& child(engine::Scene& scene, engine::GameObject& parent, const std::string& name,
                          const std::string& tag, const glm::vec3& localPosition) {
    engine::GameObject& object = scene.createObject(name, &parent.transform());
    object.setTag(tag);
    object.transform().setLocalPosition(localPosition);
    return object;
}

// Vehicle leaves the switch for the last return, so a value outside the enum also yields a vehicle
// and every path returns a component.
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
    engine::GameObject& root = scene.createObject(name);

    // Children first: the opponent finds its lamps, muzzle and shadow when it is first enabled.
    const glm::vec3 size = settings.colliderSize;
    const glm::vec3 centre = settings.colliderCenter;
    // Rear face of the collider in local z, forward being +z: a centre at 1 with a length of 4
    // gives -1.
    const float back = centre.z - size.z * 0.5f;
    child(scene, root, "Model", "Untagged", glm::vec3(0.0f));
    // Three quarters of the way up the box; the lamps sit at 40% of its width from the centre,
    // just inside its sides.
    const float lampY = centre.y + size.y * 0.25f;
    child(scene, root, "IndicatorLeft", "IndicatorLeft", {centre.x - size.x * 0.4f, lampY, back});
    child(scene, root, "IndicatorRight", "IndicatorRight", {centre.x + size.x * 0.4f, lampY, back});
    // Half a shot length plus 0.1 behind the rear face, so a shot centred here does not start
    // inside its own shooter. With back at -1 and a shot 0.6 long, z is -1.4 and the shot's front
    // ends at -1.1.
    child(scene, root, "Muzzle", "Shot", {centre.x, centre.y, back - 0.5f * settings.shotSize.z - 0.1f});
    child(scene, root, "Shadow", "Shadow", {centre.x, 0.02f, centre.z});
    // The slipstream marker lies on the road behind the box, where the player rides it.
    child(scene, root, "ItemSlipsteam", "Untagged", {centre.x, 0.02f, back - 2.0f})
        .addComponent<ItemSlipsteam>();

    // The same body setup as the player's racer: no gravity, on the road plane, upright.
    RacerBodySettings body;
    body.layer = "Opponent";
    body.mass = settings.mass;
    body.drag = settings.drag;
    body.angularDrag = settings.angularDrag;
    body.colliderCenter = centre;
    body.colliderSize = size;
    // Mass, drag and collider have to go in here, since applySettings does not touch the body.
    PlayerFactory::setUpBody(root, body);

    Opponent& opponent = addOpponent(root, category);
    opponent.behaviour = behaviour;
    opponent.applySettings(settings);
    return root;
}

// Builds one shot and hands it back inactive; the caller has to place and activate it.
engine::GameObject& OpponentFactory::createShot(engine::Scene& scene, const OpponentSettings& settings,
                                                const std::string& name) {
    auto& world = scene.getOrAddSystem<engine::PhysicsWorld>();
    engine::GameObject& root = scene.createObject(name);
    root.setLayer(layerOrDefault(world, "Shot"));
    // Switched off before the collider and Shot are added, so that it takes no part in the race
    // while it is still being set up.
    root.setActive(false);
    auto& box = root.addComponent<engine::BoxCollider>();
    box.setSize(settings.shotSize);
    // A trigger reports overlaps without pushing, so a shot does not shove what it meets.
    box.setIsTrigger(true);
    auto& shot = root.addComponent<Shot>();
    shot.speedMin = settings.shotSpeedMin;
    shot.speedMax = settings.shotSpeedMax;
    shot.lifetime = settings.shotLifetime;
    return root;
}

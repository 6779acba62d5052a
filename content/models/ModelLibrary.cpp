/*
 * Turns a string id into a new object tree in the scene. build() offers the id to the vehicle
 * styles and then to the creature, thing and scenery builders, and goes on to its own fixed ids
 * when they decline. Those fixed models share one layout, a root with its mesh on a "Model" child,
 * and some steps find that child by name. Pools of light are made hidden along with a model and
 * switched later by showNightLights().
 */
#include "content/models/ModelLibrary.h"

#include <array>

#include "content/models/CreatureModels.h"
#include "content/models/ItemModels.h"
#include "content/models/ModelParts.h"
#include "content/models/RoadModels.h"
#include "content/models/SceneryModels.h"
#include "content/models/Spinner.h"
#include "content/models/ThingModels.h"
#include "content/models/VehicleModels.h"
#include "content/models/VehicleStyles.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/MeshFilter.h"

namespace content {
namespace {

// Read by ids() alone: has() and build() ask the creature code instead, so a new animal must be
// added here as well to be listed. The same goes for thingIds.
const std::array<const char*, 10> creatureIds{
    "animal.hare",  "animal.bison",  "animal.cheetah", "animal.kangaroo", "animal.greyhound",
    "animal.horse", "traffic.sheep", "traffic.pig",    "traffic.cow",     "traffic.camel"};
const std::array<const char*, 10> thingIds{
    "thing.kite",  "thing.anvil",     "thing.paperplane", "thing.bottlerocket", "thing.frisbee",
    "thing.drone", "traffic.balloon", "traffic.crate",    "traffic.barrel",     "traffic.blimp"};
// Both has() and ids() read this list, but build() has its own branches. An id added here without
// a branch there would be reported as present and still fail to build.
const std::array<const char*, 13> otherIds{
    "road.block",       "road.block.country", "road.block.coast",  "scenery.tree",      "scenery.pine",
    "scenery.lamppost", "scenery.building0",  "scenery.building1", "scenery.building2", "scenery.building3",
    "item.coin",        "item.turbo",         "item.ramp"};

// An inactive pool of light on the ground, shown in the night look.
void addLightPool(engine::Scene& scene, engine::Transform& parent, glm::vec3 at, glm::vec2 size,
                  glm::vec3 color) {
    engine::GameObject& pool = scene.createObject("LightPool", &parent);
    pool.transform().setLocalPosition(at);
    auto& blob = pool.addComponent<engine::BlobShadow>(size, 1.0f);
    blob.additive = true;
    blob.color = color;
    // So large that the pool does not fade when its parent leaves the ground.
    blob.fadeHeight = 1000.0f;
    pool.setActive(false);
}

// The mesh goes on a child, not on the root, so the item spinner can turn the model while the
// root's own transform stays free for placing it. The child's name matters: build() looks it up
// again for buildings and items.
engine::GameObject& single(engine::Scene& scene, const std::string& name,
                           std::shared_ptr<engine::Mesh> mesh) {
    engine::GameObject& root = scene.createObject(name);
    addMeshObject(scene, &root.transform(), "Model", std::move(mesh));
    return root;
}

}  // namespace

bool ModelLibrary::has(const std::string& id) {
    if (isCreatureModel(id) || isThingModel(id) || isSceneryModel(id)) return true;
    if (VehicleStyles::shipped().find(id) != nullptr) return true;
    // Kept out of otherIds, so both this method and ids() name it on their own.
    if (id == "item.checkpoint") return true;
    for (const char* other : otherIds)
        if (id == other) return true;
    return false;
}

// Joins the lists without looking for duplicates, so an id should stand in just one of them.
std::vector<std::string> ModelLibrary::ids() {
    std::vector<std::string> all = VehicleStyles::shipped().ids();
    for (const char* id : creatureIds)
        all.emplace_back(id);
    for (const char* id : thingIds)
        all.emplace_back(id);
    for (const char* id : otherIds)
        all.emplace_back(id);
    for (const std::string& id : sceneryModelIds())
        all.push_back(id);
    all.emplace_back("item.checkpoint");
    return all;
}

engine::GameObject* ModelLibrary::build(engine::Scene& scene, const std::string& id,
                                        const std::string& name) {
    const std::string rootName = name.empty() ? id : name;
    VehicleStyle style;
    if (vehicleStyle(id, style)) {
        engine::GameObject& root = buildVehicle(scene, style, rootName);
        // Centres the pool 7 units ahead of the nose: a vehicle 4 long gets it at z = 2 + 7 = 9.
        addLightPool(scene, root.transform(), {0, 0, style.length * 0.5f + 7.0f}, {5.5f, 13.0f},
                     {0.55f, 0.5f, 0.38f});
        return &root;
    }
    if (engine::GameObject* creature = buildCreature(scene, id, rootName)) return creature;
    if (engine::GameObject* thing = buildThing(scene, id, rootName)) return thing;
    if (engine::GameObject* prop = buildScenery(scene, id, rootName)) return prop;
    if (id == "road.block" || id == "road.block.country" || id == "road.block.coast") {
        // The plain "road.block" is the one that falls through to City.
        const RoadLook look = id == "road.block.country" ? RoadLook::Countryside
                              : id == "road.block.coast" ? RoadLook::Coast
                                                         : RoadLook::City;
        engine::GameObject& root = single(scene, rootName, roadBlockMesh(look));
        addMeshObject(scene, &root.transform(), "Surface", roadSurfaceMesh());
        return &root;
    }
    if (id == "scenery.tree") return &single(scene, rootName, treeMesh());
    if (id == "scenery.pine") return &single(scene, rootName, pineMesh());
    if (id == "scenery.lamppost") {
        engine::GameObject& root = single(scene, rootName, lampPostMesh());
        addLightPool(scene, root.transform(), {2.2f, 0, 0}, {9.0f, 9.0f}, {0.5f, 0.42f, 0.25f});
        return &root;
    }
    // The prefix has 16 characters, so the length test leaves room for exactly one digit and makes
    // id[16] valid to read. "scenery.building2" gives index 2, while "scenery.building10" does not
    // match here.
    if (id.rfind("scenery.building", 0) == 0 && id.size() == 17 && id[16] >= '0' && id[16] <= '3') {
        engine::GameObject& root = single(scene, rootName, buildingMesh(id[16] - '0'));
        // single() has just made this child with its filter, so neither lookup is checked for
        // null. The far mesh must use the same index as the near one.
        auto* filter = root.transform().find("Model")->gameObject().getComponent<engine::MeshFilter>();
        filter->farMesh = buildingFarMesh(id[16] - '0');
        filter->farDistance = buildingFarDistance;
        return &root;
    }
    if (id == "item.coin" || id == "item.turbo") {
        engine::GameObject& root = single(scene, rootName, id == "item.coin" ? coinMesh() : turboMesh());
        auto* model = root.transform().find("Model");
        // The coin takes 2 seconds for a turn and the bottle 4.
        model->gameObject().addComponent<Spinner>().degreesPerSecond = id == "item.coin" ? 180.0f : 90.0f;
        return &root;
    }
    if (id == "item.ramp") return &single(scene, rootName, rampMesh());
    if (id == "item.checkpoint") return &single(scene, rootName, checkpointGateMesh());
    engine::log().error("No model with id \"{}\"", id);
    return nullptr;
}

// Walks the whole tree below `root`, because a pool hangs under its model's root, which may itself
// sit deeper in a racer. `root` is not tested for the name, just its descendants.
void ModelLibrary::showNightLights(engine::GameObject& root, bool on) {
    for (engine::Transform* child : root.transform().children()) {
        if (child->gameObject().name() == "LightPool") child->gameObject().setActive(on);
        showNightLights(child->gameObject(), on);
    }
}

}  // namespace content

/*
 * Registers named builders with the scene, each a lambda that creates one object and returns it.
 * Most follow one path: a root object with its collider and logic, or an opponent from the
 * factory, then a procedural model hung on it by attachModel, then steps that need the model in
 * place, such as moving lamps or finding the road surface. The builders capture settings and layer
 * numbers by copy, so they do not depend on the arguments of defineAll after it returns. The road
 * builders share a static count of copies per look, which varies the scenery from block to block.
 */
#include "content/SceneTemplates.h"

#include <array>
#include <string>

#include "content/HorizonByTheme.h"
#include "content/RoadDressing.h"
#include "content/RoadSurfaces.h"
#include "content/models/GateLamps.h"
#include "content/models/ModelLibrary.h"
#include "content/models/RacerClips.h"
#include "content/models/SlipstreamMarker.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshRenderer.h"
#include "game/racers/Opponent.h"
#include "game/racers/OpponentFactory.h"
#include "game/track/CheckpointTrigger.h"
#include "game/track/CoinTrigger.h"
#include "game/track/ItemKinematics.h"
#include "game/track/ItemRotate.h"
#include "game/track/Ramp.h"
#include "game/track/ThemeName.h"
#include "game/track/TrackRandomMaterial.h"
#include "game/track/TurboTrigger.h"

namespace content {
namespace {

// Hangs a model under `parent` (its "Model" child when there is one), keeping the model's own pose.
void attachModel(engine::Scene& scene, engine::GameObject& parent, const std::string& modelId) {
    engine::GameObject* model = ModelLibrary::build(scene, modelId);
    // An id that yields no model leaves the parent as it was: its collider and logic still work,
    // just with nothing drawn by this call.
    if (!model) return;
    engine::Transform* holder = parent.transform().find("Model");
    model->transform().setParent(holder ? holder : &parent.transform(), false);
}

// The model's lamps move under the opponent's own indicator objects, which the Opponent switches.
void moveLampsUnder(engine::GameObject& opponent, const char* tag) {
    // Walks the whole tree with a stack of its own. The root is popped first and its direct
    // children are looked at in one go, so the holder is settled before anything deeper is
    // reached.
    engine::GameObject* lampHolder = nullptr;
    std::vector<engine::GameObject*> lamps;
    std::vector<engine::Transform*> stack{&opponent.transform()};
    while (!stack.empty()) {
        engine::Transform* t = stack.back();
        stack.pop_back();
        for (engine::Transform* child : t->children()) {
            if (child->gameObject().compareTag(tag)) {
                // Only a direct child of the opponent can be the holder, and the first one met
                // wins. A tagged object deeper down, or a second direct child, counts as a lamp.
                if (!lampHolder && child->parent() == &opponent.transform())
                    lampHolder = &child->gameObject();
                else
                    lamps.push_back(&child->gameObject());
            }
            // Tagged objects are searched as well, so a lamp nested inside another one is found
            // too.
            stack.push_back(child);
        }
    }
    // Without a holder nothing moves, and the lamps keep their tag and their parent.
    if (!lampHolder) return;
    // The moves wait until the walk is over, because changing parents during it would alter the
    // child lists being iterated.
    for (engine::GameObject* lamp : lamps) {
        // With the lamps untagged, the holder is the one object under the opponent that still
        // carries the tag, so a lookup by tag cannot land on a lamp.
        lamp->setTag("Untagged");
        // Here true keeps the world pose, so the lamp stays at its spot on the body although its
        // parent changes; attachModel passes false for the opposite effect.
        lamp->transform().setParent(&lampHolder->transform(), true);
        // The lamp's own flag is on, so whether it shows depends on the holder being active.
        lamp->setActive(true);
    }
}

// Common base of the items, the gate and the ramp. A box centred at half its height stands on the
// object's origin: centre y 1 with height 2 spans 0 to 2. Despite the name, passing false for
// `trigger` gives an ordinary collider, as the ramp needs.
engine::GameObject& triggerBox(engine::Scene& scene, const std::string& name, int layer, glm::vec3 center,
                               glm::vec3 size, bool trigger) {
    engine::GameObject& root = scene.createObject(name);
    root.setLayer(layer);
    auto& box = root.addComponent<engine::BoxCollider>();
    box.setCenter(center);
    box.setSize(size);
    box.setIsTrigger(trigger);
    return root;
}

// The renderer of the road model's "Surface", wherever the model hangs under the block.
engine::MeshRenderer* surfaceRenderer(engine::Transform& from) {
    for (engine::Transform* child : from.children()) {
        // A "Surface" without a MeshRenderer gives null, and the calling level then goes on with
        // its next child.
        if (child->gameObject().name() == "Surface")
            return child->gameObject().getComponent<engine::MeshRenderer>();
        if (engine::MeshRenderer* found = surfaceRenderer(*child)) return found;
    }
    return nullptr;
}

// A road block of one theme: its model, its scenery, and the random surface drawn at each placing
// from the materials the track data names for the template.
engine::GameObject& roadBlock(engine::Scene& scene, const std::string& name, RoadLook look, int copyIndex,
                              bool night, const std::vector<std::string>& materialNames) {
    engine::GameObject& block = scene.createObject(name);
    // Indexed by the number of the RoadLook value, so the order must follow that enum, and a
    // further look needs an entry here as well as a slot in the copy counters of defineAll.
    static const std::array<const char*, 3> models{"road.block", "road.block.country", "road.block.coast"};
    attachModel(scene, block, models[static_cast<size_t>(look)]);
    dressRoadBlock(scene, block, look, copyIndex);
    // Runs after the model and the scenery are hung, so the lamps of both are under the block by
    // then.
    ModelLibrary::showNightLights(block, night);
    auto& surface = block.addComponent<TrackRandomMaterial>();
    // Needs the model attached above; if there is no "Surface" below the block, this is null.
    surface.rendererRandom = surfaceRenderer(block.transform());
    // A name that RoadSurfaces has no material for is skipped, so the list may come out shorter
    // than the one given, or empty.
    for (const std::string& materialName : materialNames)
        if (auto material = RoadSurfaces::material(materialName)) surface.materials.push_back(*material);
    return block;
}

}  // namespace

// Picks a row by category, then a column by size. A category other than Animal or Thing uses the
// vehicles, and a size that is not small, medium or large gets the longest model, so an unknown
// size gives a model and not an error. Animal with "traffic.medium" gives "traffic.pig". The
// returned text is a literal and stays valid for the whole run.
const char* SceneTemplates::trafficModel(GameCategory category, const std::string& size) {
    struct Row {
        const char* small;
        const char* medium;
        const char* large;
        const char* longest;
    };
    static const Row vehicles{"traffic.car", "traffic.van", "traffic.truck", "traffic.bus"};
    // Traffic has models of its own, so the racing player is never one of a crowd of look-alikes.
    static const Row animals{"traffic.sheep", "traffic.pig", "traffic.cow", "traffic.camel"};
    static const Row things{"traffic.balloon", "traffic.crate", "traffic.barrel", "traffic.blimp"};
    const Row& row = category == GameCategory::Animal  ? animals
                     : category == GameCategory::Thing ? things
                                                       : vehicles;
    if (size == "traffic.small") return row.small;
    if (size == "traffic.medium") return row.medium;
    if (size == "traffic.large") return row.large;
    return row.longest;
}

void SceneTemplates::defineAll(engine::Scene& scene, GameCategory category, bool night,
                               const TrafficSettings& traffic, const TrackSettings& track,
                               GameAnimation animation) {
    const auto& blockMaterials = track.blockMaterials;
    const auto& physics = scene.getOrAddSystem<engine::PhysicsWorld>();
    // Looked up once and copied into the builders as plain numbers, so a layer named after this
    // point would not reach them.
    const int itemLayer = physics.layerFromName("Item");
    const int rampLayer = physics.layerFromName("Ramp");

    for (const char* size : {"traffic.small", "traffic.medium", "traffic.large", "traffic.long"}) {
        const std::string name = size;
        scene.defineTemplate(
            name, [name, category, night, traffic, animation](engine::Scene& s) -> engine::GameObject& {
                engine::GameObject& opponent = OpponentFactory::createOpponent(
                    s, traffic.traffic, category, Opponent::OpponentBehaviour::Normal, name);
                // The model must hang before the lamp calls below, since moveLampsUnder finds the
                // lamps by walking the opponent's children.
                attachModel(s, opponent, trafficModel(category, name));
                RacerClips::attach(opponent, trafficModel(category, name), animation, true);
                if (engine::Transform* marker = opponent.transform().find("ItemSlipsteam"))
                    buildSlipstreamMarker(s, marker->gameObject());
                moveLampsUnder(opponent, "IndicatorLeft");
                moveLampsUnder(opponent, "IndicatorRight");
                ModelLibrary::showNightLights(opponent, night);
                return opponent;
            });
    }

    scene.defineTemplate("item.coin", [itemLayer](engine::Scene& s) -> engine::GameObject& {
        engine::GameObject& coin = triggerBox(s, "item.coin", itemLayer, {0, 1, 0}, {1.4f, 2.0f, 1.4f}, true);
        coin.addComponent<CoinTrigger>();
        coin.addComponent<ItemKinematics>();
        coin.addComponent<ItemRotate>();
        attachModel(s, coin, "item.coin");
        return coin;
    });
    // The coins on a ramp's run-up lie still on the road: no item motion, since no SpawnItem is
    // raised for them and a moving coin would leave its ramp behind.
    scene.defineTemplate("item.rampcoin", [itemLayer](engine::Scene& s) -> engine::GameObject& {
        engine::GameObject& coin =
            triggerBox(s, "item.rampcoin", itemLayer, {0, 1, 0}, {1.4f, 2.0f, 1.4f}, true);
        coin.addComponent<CoinTrigger>();
        coin.addComponent<ItemRotate>();
        // The same model id as the moving coin, so both kinds look alike; the template name tells
        // them apart.
        attachModel(s, coin, "item.coin");
        return coin;
    });
    scene.defineTemplate("item.turbo", [itemLayer](engine::Scene& s) -> engine::GameObject& {
        engine::GameObject& turbo =
            triggerBox(s, "item.turbo", itemLayer, {0, 1, 0}, {1.8f, 2.0f, 1.8f}, true);
        turbo.addComponent<TurboTrigger>();
        turbo.addComponent<ItemKinematics>();
        turbo.addComponent<ItemRotate>();
        attachModel(s, turbo, "item.turbo");
        return turbo;
    });
    scene.defineTemplate("item.checkpoint", [itemLayer](engine::Scene& s) -> engine::GameObject& {
        // The box reaches from x -9 to 9 and from y 0 to 6 around the gate's origin, a sheet 2
        // deep across the way and not a small pick-up volume.
        engine::GameObject& gate =
            triggerBox(s, "item.checkpoint", itemLayer, {0, 3, 0}, {18.0f, 6.0f, 2.0f}, true);
        gate.addComponent<CheckpointTrigger>();
        attachModel(s, gate, "item.checkpoint");
        addGateLamps(s, gate);
        return gate;
    });
    scene.defineTemplate("item.ramp", [rampLayer](engine::Scene& s) -> engine::GameObject& {
        // The one box here that is not a trigger, so the ramp is something to collide with and not
        // just an overlap to report.
        engine::GameObject& ramp =
            triggerBox(s, "item.ramp", rampLayer, {0, 0.5f, 0}, {3.0f, 1.0f, 6.0f}, false);
        ramp.addComponent<Ramp>();
        attachModel(s, ramp, "item.ramp");
        return ramp;
    });

    struct ThemeBlock {
        const char* name;
        RoadLook look;
    };
    // The template names double as the keys of the track's block materials, so renaming one here
    // cuts it off from its surfaces.
    for (const ThemeBlock themeBlock : {ThemeBlock{"track.theme01.road", RoadLook::City},
                                        ThemeBlock{"track.theme02.road", RoadLook::Countryside},
                                        ThemeBlock{"track.theme03.road", RoadLook::Coast}}) {
        const std::string name = themeBlock.name;
        const auto found = blockMaterials.find(name);
        // A theme without an entry gets an empty list; its blocks are still built, with no
        // surfaces to draw from.
        const std::vector<std::string> materials =
            found != blockMaterials.end() ? found->second : std::vector<std::string>{};
        const RoadLook look = themeBlock.look;
        scene.defineTemplate(name, [name, look, night, materials](engine::Scene& s) -> engine::GameObject& {
            // One array serves all three road templates, with a slot per look, and lasts for the
            // whole run, so the counts go on if the templates are defined again. Building city,
            // city, coast hands out the indices 0, 1 and 0.
            static std::array<int, 3> copies{};
            return roadBlock(s, name, look, copies[static_cast<size_t>(look)]++, night, materials);
        });
    }
    // The stretch of road before z = 0 where the racer waits for the start; the track lays its
    // blocks from z = 0 on, so this one never moves. The race scene sets its surface once.
    scene.defineTemplate("track.apron", [night](engine::Scene& s) -> engine::GameObject& {
        // The fixed index leaves the copy counters untouched, and the empty list gives the random
        // surface nothing to choose from.
        engine::GameObject& apron = roadBlock(s, "track.apron", RoadLook::City, 1000, night, {});
        apron.transform().setPosition({0.0f, 0.0f, -100.0f});
        return apron;
    });
    scene.defineTemplate("scenery.horizon", [](engine::Scene& s) -> engine::GameObject& {
        engine::GameObject& skyline = s.createObject("scenery.horizon");
        // Far props of each theme, placed by hand: x across, z ahead of the skyline's origin.
        struct Far {
            const char* id;
            glm::vec3 at;
            float scale;
        };
        std::vector<Far> city, country, coast;
        // Nine buildings from x -120 to 120, in three depths, the deeper ones larger. For i = 5
        // this is building1 at x 30, z 80, scale 3.5.
        for (int i = 0; i < 9; ++i)
            city.push_back(
                {i % 4 == 0   ? "scenery.building0"
                 : i % 4 == 1 ? "scenery.building1"
                 : i % 4 == 2 ? "scenery.building2"
                              : "scenery.building3",
                 {-120.0f + 30.0f * static_cast<float>(i), 0.0f, 40.0f * static_cast<float>(i % 3)},
                 2.5f + 0.5f * static_cast<float>(i % 3)});
        // Seven hills from x -150 to 150, their origins 2 below the ground level of the skyline.
        // For i = 4 the hill is at x 50, z 30, scale 2.0.
        for (int i = 0; i < 7; ++i)
            country.push_back(
                {"scenery.hill",
                 {-150.0f + 50.0f * static_cast<float>(i), -2.0f, 30.0f * static_cast<float>(i % 3)},
                 2.0f + 0.6f * static_cast<float>(i % 2)});
        country.push_back({"scenery.barn", {-60.0f, 0.0f, -20.0f}, 1.6f});
        country.push_back({"scenery.barn", {75.0f, 0.0f, 10.0f}, 1.4f});
        // The coast is split: hills on the positive side, at x 50, 95, 140 and 185, the lighthouse
        // and boats on the negative side.
        for (int i = 0; i < 4; ++i)
            coast.push_back(
                {"scenery.hill",
                 {50.0f + 45.0f * static_cast<float>(i), -2.0f, 25.0f * static_cast<float>(i % 2)},
                 1.8f + 0.5f * static_cast<float>(i % 2)});
        coast.push_back({"scenery.lighthouse", {-70.0f, 0.0f, 20.0f}, 2.2f});
        coast.push_back({"scenery.boat", {-140.0f, -0.5f, 0.0f}, 3.0f});
        coast.push_back({"scenery.boat", {-40.0f, -0.5f, 60.0f}, 2.5f});
        const std::array<std::pair<ThemeId, const std::vector<Far>*>, 3> themes{
            {{ThemeId::Theme01, &city}, {ThemeId::Theme02, &country}, {ThemeId::Theme03, &coast}}};
        for (const auto& [theme, props] : themes) {
            // One group per theme, named by themeName, so all props of a theme hang from a single
            // object.
            engine::GameObject& group = s.createObject(std::string(themeName(theme)), &skyline.transform());
            for (const Far& far : *props) {
                engine::GameObject* made = ModelLibrary::build(s, far.id);
                if (!made) continue;
                // The position and scale set next replace the model's own, while its rotation
                // stays as built.
                made->transform().setParent(&group.transform(), false);
                made->transform().setLocalPosition(far.at);
                made->transform().setLocalScale(glm::vec3(far.scale));
            }
        }
        // Comes last, when the three groups exist, so the skyline starts out on the first theme.
        skyline.addComponent<HorizonByTheme>().show(ThemeId::Theme01);
        return skyline;
    });
}

}  // namespace content

#include "content/SceneTemplates.h"

#include <array>
#include <string>

#include "content/models/ModelLibrary.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/racers/Opponent.h"
#include "game/racers/OpponentFactory.h"
#include "game/track/CheckpointTrigger.h"
#include "game/track/CoinTrigger.h"
#include "game/track/ItemKinematics.h"
#include "game/track/ItemRotate.h"
#include "game/track/Ramp.h"
#include "game/track/TurboTrigger.h"

namespace content {
namespace {

// Hangs a model under `parent` (its "Model" child when there is one), keeping the model's own pose.
void attachModel(engine::Scene& scene, engine::GameObject& parent, const std::string& modelId) {
    engine::GameObject* model = ModelLibrary::build(scene, modelId);
    if (!model) return;
    engine::Transform* holder = parent.transform().find("Model");
    model->transform().setParent(holder ? holder : &parent.transform(), false);
}

// The model's lamps move under the opponent's own indicator objects, which the Opponent switches.
void moveLampsUnder(engine::GameObject& opponent, const char* tag) {
    engine::GameObject* lampHolder = nullptr;
    std::vector<engine::GameObject*> lamps;
    std::vector<engine::Transform*> stack{&opponent.transform()};
    while (!stack.empty()) {
        engine::Transform* t = stack.back();
        stack.pop_back();
        for (engine::Transform* child : t->children()) {
            if (child->gameObject().compareTag(tag)) {
                if (!lampHolder && child->parent() == &opponent.transform())
                    lampHolder = &child->gameObject();
                else
                    lamps.push_back(&child->gameObject());
            }
            stack.push_back(child);
        }
    }
    if (!lampHolder) return;
    for (engine::GameObject* lamp : lamps) {
        lamp->setTag("Untagged");
        lamp->transform().setParent(&lampHolder->transform(), true);
        lamp->setActive(true);
    }
}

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

// Scenery beside a road block, placed the same way for every copy of a block (no game draws).
void dressRoadBlock(engine::Scene& scene, engine::GameObject& block, int copyIndex) {
    static const std::array<const char*, 7> sideModels{
        "scenery.tree", "scenery.pine",      "scenery.tree", "scenery.building0",
        "scenery.pine", "scenery.building1", "scenery.tree"};
    for (int i = 0; i < 10; ++i) {
        const uint32_t h = static_cast<uint32_t>((copyIndex * 97 + i * 31) * 2654435761u);
        const bool left = (i % 2) == 0;
        const char* id = sideModels[h % sideModels.size()];
        const bool building = std::string(id).find("building") != std::string::npos;
        const float side = (building ? 24.0f : 13.0f) + static_cast<float>((h >> 8) % 6);
        const float z = static_cast<float>(i) * 10.0f + static_cast<float>((h >> 4) % 7);
        engine::GameObject* prop = ModelLibrary::build(scene, id);
        if (!prop) continue;
        prop->transform().setParent(&block.transform(), false);
        prop->transform().setLocalPosition({left ? -side : side, 0.0f, z});
        prop->transform().setLocalEulerAngles({0.0f, static_cast<float>(h % 360), 0.0f});
    }
    for (float z : {0.0f, 50.0f}) {
        for (float x : {-10.5f, 10.5f}) {
            engine::GameObject* lamp = ModelLibrary::build(scene, "scenery.lamppost");
            if (!lamp) continue;
            lamp->transform().setParent(&block.transform(), false);
            lamp->transform().setLocalPosition({x, 0.0f, z + (x < 0 ? 25.0f : 0.0f)});
            lamp->transform().setLocalEulerAngles({0.0f, x < 0 ? 90.0f : -90.0f, 0.0f});
        }
    }
}

}  // namespace

const char* SceneTemplates::trafficModel(GameCategory category, const std::string& size) {
    struct Row {
        const char* small;
        const char* medium;
        const char* large;
        const char* longest;
    };
    static const Row vehicles{"traffic.car", "traffic.van", "traffic.truck", "traffic.bus"};
    static const Row animals{"animal.hare", "animal.greyhound", "animal.bison", "animal.horse"};
    static const Row things{"thing.frisbee", "thing.kite", "thing.anvil", "thing.drone"};
    const Row& row = category == GameCategory::Animal  ? animals
                     : category == GameCategory::Thing ? things
                                                       : vehicles;
    if (size == "traffic.small") return row.small;
    if (size == "traffic.medium") return row.medium;
    if (size == "traffic.large") return row.large;
    return row.longest;
}

void SceneTemplates::defineAll(engine::Scene& scene, GameCategory category, bool night,
                               const TrafficSettings& traffic) {
    const auto& physics = scene.getOrAddSystem<engine::PhysicsWorld>();
    const int itemLayer = physics.layerFromName("Item");
    const int rampLayer = physics.layerFromName("Ramp");

    for (const char* size : {"traffic.small", "traffic.medium", "traffic.large", "traffic.long"}) {
        const std::string name = size;
        scene.defineTemplate(name, [name, category, night, traffic](engine::Scene& s) -> engine::GameObject& {
            engine::GameObject& opponent = OpponentFactory::createOpponent(
                s, traffic.traffic, category, Opponent::OpponentBehaviour::Normal, name);
            attachModel(s, opponent, trafficModel(category, name));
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
        engine::GameObject& gate =
            triggerBox(s, "item.checkpoint", itemLayer, {0, 3, 0}, {18.0f, 6.0f, 2.0f}, true);
        gate.addComponent<CheckpointTrigger>();
        attachModel(s, gate, "item.checkpoint");
        return gate;
    });
    scene.defineTemplate("item.ramp", [rampLayer](engine::Scene& s) -> engine::GameObject& {
        engine::GameObject& ramp =
            triggerBox(s, "item.ramp", rampLayer, {0, 0.5f, 0}, {3.0f, 1.0f, 6.0f}, false);
        ramp.addComponent<Ramp>();
        attachModel(s, ramp, "item.ramp");
        return ramp;
    });

    scene.defineTemplate("track.theme01.road", [night](engine::Scene& s) -> engine::GameObject& {
        engine::GameObject& block = s.createObject("track.theme01.road");
        attachModel(s, block, "road.block");
        static int copies = 0;
        dressRoadBlock(s, block, copies++);
        ModelLibrary::showNightLights(block, night);
        return block;
    });
    // The stretch of road before z = 0 where the racer waits for the start; the track lays its
    // blocks from z = 0 on, so this one never moves.
    scene.defineTemplate("track.apron", [night](engine::Scene& s) -> engine::GameObject& {
        engine::GameObject& apron = s.createObject("track.apron");
        attachModel(s, apron, "road.block");
        dressRoadBlock(s, apron, 1000);
        ModelLibrary::showNightLights(apron, night);
        apron.transform().setPosition({0.0f, 0.0f, -100.0f});
        return apron;
    });
    scene.defineTemplate("scenery.horizon", [](engine::Scene& s) -> engine::GameObject& {
        engine::GameObject& skyline = s.createObject("scenery.horizon");
        for (int i = 0; i < 9; ++i) {
            const std::string id = "scenery.building" + std::to_string(i % 4);
            engine::GameObject* b = ModelLibrary::build(s, id);
            if (!b) continue;
            b->transform().setParent(&skyline.transform(), false);
            b->transform().setLocalPosition({-120.0f + 30.0f * static_cast<float>(i), 0.0f, 40.0f * (i % 3)});
            b->transform().setLocalScale(glm::vec3(2.5f + 0.5f * static_cast<float>(i % 3)));
        }
        return skyline;
    });
}

}  // namespace content

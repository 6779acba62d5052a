/*
 * Fills a scene with the demo road and hands the moving objects to one DemoDrive component, which
 * then runs them. The render settings come first because the sun reads them, and the DemoDrive is
 * created before any model because place() appends to its lists. Which list a model goes into
 * decides how it behaves later: recycled pieces and traffic wrap ahead, while pickups also vanish
 * on contact. The HUD comes last and gives back the one label that DemoDrive keeps updating; its
 * other values are fixed.
 */
#include "content/DemoScene.h"

#include <fmt/format.h>
#include <array>

#include "content/DemoDrive.h"
#include "content/models/IndicatorLights.h"
#include "content/models/ModelLibrary.h"
#include "content/models/RoadModels.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"

namespace content {
namespace {

constexpr int blockCount = 12;
// Serves as the length of the row and as DemoDrive's wrap length, so a block that jumps by it
// lands where the next block of the row is due.
constexpr float span = RoadLayout::blockLength * blockCount;

// Builds a library model, places it and, if `into` is given, adds its transform to that list.
// Returns null and adds nothing when the library yields no model, so no null entry gets into a
// list from here.
engine::GameObject* place(engine::Scene& scene, const std::string& id, glm::vec3 at, float yaw, bool night,
                          std::vector<engine::Transform*>* into) {
    engine::GameObject* made = ModelLibrary::build(scene, id);
    if (!made) return nullptr;
    made->transform().setPosition(at);
    made->transform().setEulerAngles({0.0f, yaw, 0.0f});
    if (night) ModelLibrary::showNightLights(*made, true);
    if (into) into->push_back(&made->transform());
    return made;
}

// Walks the whole tree below `from`, depth first, and collects what is tagged Wheel; `from` itself
// is not tested.
void collectWheels(engine::Transform& from, std::vector<engine::Transform*>& out) {
    for (engine::Transform* child : from.children()) {
        if (child->gameObject().compareTag("Wheel")) out.push_back(child);
        collectWheels(*child, out);
    }
}

// Offsets count from the anchor point `relative`, where {1, 1} is the top right corner and {0.5,
// 0} the middle of the bottom edge. Depth 10 is higher than the 5 to 7 of the sprites in buildHud.
engine::UILabel& label(engine::Scene& scene, engine::Transform& parent, const std::string& text,
                       glm::vec2 relative, glm::vec2 offset, glm::vec2 size, float fontSize,
                       engine::TextAlignment align, bool bold) {
    engine::GameObject& o = scene.createObject("Label", &parent);
    auto& l = o.addComponent<engine::UILabel>();
    l.text = text;
    l.fontSize = fontSize;
    l.alignment = align;
    l.bold = bold;
    l.effect = engine::TextEffect::Shadow;
    l.depth = 10;
    l.setAnchoredBox(relative, offset, size);
    return l;
}

engine::UISprite& sprite(engine::Scene& scene, engine::Transform& parent, glm::vec2 relative,
                         glm::vec2 offset, glm::vec2 size, glm::vec4 color, float radius, int depth) {
    engine::GameObject& o = scene.createObject("Sprite", &parent);
    auto& s = o.addComponent<engine::UISprite>();
    s.setAnchoredBox(relative, offset, size);
    s.color = color;
    // Half the side length as radius makes a square box a disc, as with the 84 box and radius 42
    // of the clock.
    s.cornerRadius = radius;
    s.depth = depth;
    return s;
}

engine::UILabel* buildHud(engine::Scene& scene) {
    engine::GameObject& rootObject = scene.createObject("UI Root");
    rootObject.addComponent<engine::UIRoot>().manualHeight = 720;
    engine::Transform& root = rootObject.transform();
    using A = engine::TextAlignment;
    label(scene, root, "SLIPSTREAM", {0, 1}, {150, -36}, {280, 50}, 34, A::Left, true);
    // Score and coins on rounded panels at the top right.
    sprite(scene, root, {1, 1}, {-120, -36}, {210, 50}, {0.0f, 0.0f, 0.0f, 0.45f}, 14, 5);
    engine::UILabel& score = label(scene, root, "0 m", {1, 1}, {-120, -36}, {190, 50}, 30, A::Right, true);
    sprite(scene, root, {1, 1}, {-120, -94}, {210, 46}, {0.0f, 0.0f, 0.0f, 0.45f}, 14, 5);
    sprite(scene, root, {1, 1}, {-200, -94}, {28, 28}, {1.0f, 0.8f, 0.15f, 1.0f}, 14, 6);
    label(scene, root, "12", {1, 1}, {-110, -94}, {150, 46}, 28, A::Right, false);
    // Checkpoint clock: a radial timer with the seconds left.
    sprite(scene, root, {0.5f, 1}, {0, -52}, {84, 84}, {0.0f, 0.0f, 0.0f, 0.45f}, 42, 5);
    // This 74-wide disc is covered by the 58-wide one added next, so an 8-wide ring stays visible,
    // 70% of it filled.
    auto& timer = sprite(scene, root, {0.5f, 1}, {0, -52}, {74, 74}, {0.3f, 0.85f, 1.0f, 0.85f}, 37, 6);
    timer.fillDirection = engine::FillDirection::Radial;
    timer.fillAmount = 0.7f;
    sprite(scene, root, {0.5f, 1}, {0, -52}, {58, 58}, {0.05f, 0.08f, 0.12f, 0.9f}, 29, 7);
    label(scene, root, "12\"", {0.5f, 1}, {0, -52}, {80, 50}, 28, A::Center, true);
    // Turbo bar at the bottom.
    sprite(scene, root, {0.5f, 0}, {0, 40}, {360, 26}, {0.0f, 0.0f, 0.0f, 0.5f}, 13, 5);
    // The bar is 8 smaller than its panel both ways, leaving a border of 4 on each side.
    auto& bar = sprite(scene, root, {0.5f, 0}, {0, 40}, {352, 18}, {1.0f, 0.55f, 0.1f, 1.0f}, 9, 6);
    bar.fillDirection = engine::FillDirection::Horizontal;
    bar.fillAmount = 0.6f;
    label(scene, root, "TURBO", {0.5f, 0}, {0, 74}, {200, 30}, 20, A::Center, true);
    return &score;
}

}  // namespace

void buildDemoScene(engine::Scene& scene, bool night) {
    engine::RenderSettings::current() = engine::RenderSettings::forDaytime(night);
    const engine::RenderSettings& look = engine::RenderSettings::current();

    engine::GameObject& sun = scene.createObject("Sun");
    auto& light = sun.addComponent<engine::Light>();
    light.color = look.sunColor;
    light.intensity = look.sunIntensity;
    sun.transform().lookAt(look.sunDirection);

    auto& drive = scene.createObject("Demo").addComponent<DemoDrive>();
    drive.wrapLength = span;

    for (int i = 0; i < blockCount; ++i)
        place(scene, "road.block", {0, 0, -100.0f + RoadLayout::blockLength * static_cast<float>(i)}, 0,
              night, &drive.recycled);

    // Scenery on both sides: trees and pines close, lamp posts at the kerb, buildings behind.
    for (int i = 0; i < static_cast<int>(span / 20.0f); ++i) {
        const float z = -100.0f + 20.0f * static_cast<float>(i);
        // Runs through -3, -1, 1, 3, -2, 0, 2 and repeats, so the trees stand irregularly yet in
        // the same places on each run. The left row lies between x = -12 and -18.
        const float jitter = static_cast<float>((i * 37) % 7) - 3.0f;
        place(scene, i % 2 ? "scenery.pine" : "scenery.tree", {-15.0f - jitter, 0, z}, 0, night,
              &drive.recycled);
        place(scene, i % 2 ? "scenery.tree" : "scenery.pine", {16.0f + jitter, 0, z + 10.0f}, 0, night,
              &drive.recycled);
        // Each side gets a lamp every 40 units, the right one 10 units after the left.
        if (i % 2 == 0) {
            place(scene, "scenery.lamppost", {-10.6f, 0, z + 5.0f}, 0, night, &drive.recycled);
            place(scene, "scenery.lamppost", {10.6f, 0, z + 15.0f}, 180.0f, night, &drive.recycled);
        }
        // One building per side every 60 units. Since i is a multiple of 3, i % 4 goes 0, 3, 2, 1
        // and uses each of the four models; the + 2 keeps the two sides different.
        if (i % 3 == 0) {
            place(scene, fmt::format("scenery.building{}", i % 4), {-34.0f - jitter, 0, z}, 0, night,
                  &drive.recycled);
            place(scene, fmt::format("scenery.building{}", (i + 2) % 4), {36.0f + jitter, 0, z + 20.0f}, 0,
                  night, &drive.recycled);
        }
    }

    // The racer and the race camera behind and above it, looking down the road.
    engine::GameObject* racer = place(scene, "vehicle.sports", {0, 0, 0}, 0, night, nullptr);
    drive.racer = &racer->transform();
    collectWheels(racer->transform(), drive.wheels);
    drive.wheelRadius = 0.34f;
    engine::GameObject& exhaust = scene.createObject("Exhaust", &racer->transform());
    // A child of the racer, so the emitter rides along; the half turn points it backwards.
    exhaust.transform().setLocalPosition({0.5f, 0.35f, -2.3f});
    exhaust.transform().setLocalEulerAngles({-10.0f, 180.0f, 0.0f});
    auto& smoke = exhaust.addComponent<engine::ParticleSystem>();
    smoke.emissionRate = 30.0f;
    smoke.startLifetime = 0.6f;
    smoke.startSpeed = 3.0f;
    smoke.startSize = 0.25f;
    smoke.endSize = 1.1f;
    smoke.startColor = {0.75f, 0.75f, 0.78f, 0.3f};
    smoke.endColor = {0.85f, 0.85f, 0.88f, 0.0f};

    engine::GameObject& cameraObject = scene.createObject("Main Camera");
    cameraObject.setTag("MainCamera");
    auto& camera = cameraObject.addComponent<engine::Camera>();
    camera.fieldOfView = 60.0f;
    camera.nearClipPlane = 0.3f;
    camera.farClipPlane = 200.0f;
    cameraObject.transform().setPosition({0.0f, 3.2f, -7.0f});
    cameraObject.transform().setEulerAngles({12.0f, 0.0f, 0.0f});
    drive.camera = &cameraObject.transform();

    struct Car {
        const char* id;
        float x, z;
    };
    const std::array<Car, 7> cars{Car{"traffic.car", -3.5f, 28.0f},    Car{"traffic.van", 3.5f, 44.0f},
                                  Car{"traffic.truck", -7.0f, 66.0f},  Car{"traffic.bus", 7.0f, 92.0f},
                                  Car{"traffic.tractor", 0.0f, 75.0f}, Car{"traffic.car", 3.5f, 125.0f},
                                  Car{"traffic.car", -3.5f, 150.0f}};
    for (const Car& c : cars) {
        engine::GameObject* car = place(scene, c.id, {c.x, 0, c.z}, 0, night, &drive.traffic);
        // Of the seven, only the car at z = 28 passes this test.
        if (car && c.z < 30.0f) car->addComponent<IndicatorLights>().blink(IndicatorSide::Right);
    }

    // Coins at z = 18, 25, 32, 39 and 46 in the racer's lane, so each is taken in turn. The turbo
    // item at x = 3.5 is outside DemoDrive's sideways reach of 1.5 and stays visible.
    for (int i = 0; i < 5; ++i)
        place(scene, "item.coin", {0.0f, 0, 18.0f + 7.0f * static_cast<float>(i)}, 0, night, &drive.pickups);
    place(scene, "item.turbo", {3.5f, 0, 24.0f}, 0, night, &drive.pickups);
    // Goes into recycled rather than pickups, so driving over it doesn't hide it.
    place(scene, "item.ramp", {-7.0f, 0, 40.0f}, 0, night, &drive.recycled);
    place(scene, "item.checkpoint", {0.0f, 0, 170.0f}, 0, night, &drive.recycled);

    drive.distanceLabel = buildHud(scene);
}

}  // namespace content

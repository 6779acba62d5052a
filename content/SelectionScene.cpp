/*
 * Assembles the selection screen's world: the racers' display models, a ring of land or air
 * scenery blocks, the selection logic, and a second camera that draws the racer preview into a
 * texture. SelectionScene::build drives it all, calling one of the two block builders as often as
 * the settings ask, and hands its results back through `config.players` and `out`. The block
 * builders keep their meshes in statics, so blocks of the same length share geometry. The
 * Selection object stays inactive until its fields and block lists are filled, an order that has
 * to be kept.
 */
#include "content/SelectionScene.h"

#include <fmt/format.h>

#include "content/models/ModelLibrary.h"
#include "content/models/ModelParts.h"
#include "content/models/RacerClips.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "game/camera/CameraSelection.h"
#include "game/core/CoreConfig.h"
#include "game/selection/SelectionInput.h"
#include "game/selection/SelectionManager.h"
#include "game/selection/SelectionPreview.h"
#include "game/selection/Shop.h"
#include "game/selection/WheelSelection.h"

namespace content {
namespace {

// The racers stand 6 units apart from x = 0; the ring is centred under them.
constexpr float ringCenterX = 15.0f;
// The racer preview picture, the shape of its widget on the selection panel.
constexpr int previewWidth = 396;
constexpr int previewHeight = 240;

// Appends to `out` without clearing it, and searches below a wheel too, so a tagged part inside
// another is listed as well.
void collectWheels(engine::Transform& from, std::vector<engine::GameObject*>& out) {
    for (engine::Transform* child : from.children()) {
        if (child->gameObject().compareTag("Wheel")) out.push_back(&child->gameObject());
        collectWheels(*child, out);
    }
}

std::shared_ptr<engine::Mesh> groundMesh(float length, bool night) {
    engine::MeshBuilder b("selection.ground");
    // Day and night differ in colours built into the mesh, which is why buildLandBlock keeps a
    // mesh for each.
    const glm::vec3 grass = night ? rgb255(24, 46, 30) : rgb255(86, 150, 70);
    const glm::vec3 asphalt = night ? rgb255(40, 42, 48) : rgb255(92, 94, 100);
    // Centring at half the length makes the mesh run from z 0 to `length`, so blocks can be laid
    // end to end. The tops rise in steps, grass at 0, asphalt at 0.05 and lines at 0.07, because
    // faces at the same height would flicker.
    b.color(grass).box({0.0f, -0.5f, length * 0.5f}, {220.0f, 1.0f, length});
    b.color(asphalt).box({0.0f, 0.02f, length * 0.5f}, {44.0f, 0.06f, length});
    // Lines between the racers' marks, dashed, and the kerbs.
    b.color(glm::vec3(0.92f));
    // With the ring centred at x 15 these fall at 3, 9, 15, 21 and 27, halfway between racers
    // standing at 0, 6, 12 and so on. Each dash is 3 long with a gap of 6.
    for (float x : {-12.0f, -6.0f, 0.0f, 6.0f, 12.0f})
        for (float z = 2.0f; z < length; z += 9.0f)
            b.box({x, 0.06f, z}, {0.2f, 0.02f, 3.0f});
    // The kerbs run from 22 to 23 on either side, starting where the 44 wide asphalt ends.
    b.color(rgb255(200, 60, 50)).box({-22.5f, 0.12f, length * 0.5f}, {1.0f, 0.2f, length});
    b.color(rgb255(200, 60, 50)).box({22.5f, 0.12f, length * 0.5f}, {1.0f, 0.2f, length});
    return b.build();
}

// One shape serves for all clouds; buildAirBlock varies them by position and scale.
std::shared_ptr<engine::Mesh> cloudMesh() {
    engine::MeshBuilder b("selection.cloud");
    b.color(glm::vec3(0.97f, 0.98f, 1.0f));
    b.sphere({0, 0, 0}, {6.0f, 2.6f, 4.0f}, 5, 8);
    b.sphere({4.5f, 0.8f, 0.5f}, {4.0f, 2.4f, 3.2f}, 5, 8);
    b.sphere({-4.0f, 0.5f, -0.5f}, {3.5f, 2.0f, 3.0f}, 5, 8);
    return b.build();
}

std::shared_ptr<engine::Mesh> seaMesh(float length) {
    engine::MeshBuilder b("selection.sea");
    b.color(rgb255(40, 110, 170)).box({0.0f, -0.5f, length * 0.5f}, {400.0f, 1.0f, length});
    return b.build();
}

// Hangs a model at a pose local to the block, so it moves along with it. An id that yields no
// model is passed over.
void place(engine::Scene& scene, engine::Transform& parent, const std::string& id, glm::vec3 at, float yaw,
           bool night) {
    engine::GameObject* made = ModelLibrary::build(scene, id);
    if (!made) return;
    made->transform().setParent(&parent, false);
    made->transform().setLocalPosition(at);
    made->transform().setLocalEulerAngles({0.0f, yaw, 0.0f});
    if (night) ModelLibrary::showNightLights(*made, true);
}

}  // namespace

engine::GameObject& SelectionScene::buildLandBlock(engine::Scene& scene, engine::Transform& parent, int index,
                                                   float length, bool night) {
    // Slot 0 is the day mesh and slot 1 the night mesh, shared by all blocks of one length. A new
    // length drops both, since either would be too long or too short.
    static std::shared_ptr<engine::Mesh> ground[2];
    static float builtLength = 0.0f;
    if (builtLength != length) ground[0] = ground[1] = nullptr;
    builtLength = length;
    auto& mesh = ground[night ? 1 : 0];
    if (!mesh) mesh = groundMesh(length, night);
    engine::GameObject& block =
        addMeshObject(scene, &parent, fmt::format("SelectionBlockLand{}", index), mesh);
    // Scenery beside the racers: trees and pines near, lamp posts at the kerb, houses behind.
    for (int k = 0; k < static_cast<int>(length / 20.0f); ++k) {
        // One row per full 20 units: a length of 100 gives five rows, at z 5, 25, 45, 65 and 85. A
        // block shorter than 20 gets no scenery.
        const float z = 20.0f * static_cast<float>(k) + 5.0f;
        // A repeatable offset from -3 to 3, so a block looks the same each time it is built. For k
        // = 2 and index 1, 85 % 7 is 1, giving -2: the trees stand at x -28 and 29, both nearer
        // the road. They never come closer than 27, clear of the kerbs and lamp posts.
        const float jitter = static_cast<float>((k * 37 + index * 11) % 7) - 3.0f;
        place(scene, block.transform(), (k + index) % 2 ? "scenery.pine" : "scenery.tree",
              {-30.0f - jitter, 0, z}, 0, night);
        place(scene, block.transform(), (k + index) % 2 ? "scenery.tree" : "scenery.pine",
              {31.0f + jitter, 0, z + 10.0f}, 0, night);
        // Every second row puts posts 40 apart on each side, the right one 10 further on and
        // turned to face the other way.
        if (k % 2 == 0) {
            place(scene, block.transform(), "scenery.lamppost", {-24.5f, 0, z + 5.0f}, 0, night);
            place(scene, block.transform(), "scenery.lamppost", {24.5f, 0, z + 15.0f}, 180.0f, night);
        }
        // Adding the index shifts the pattern between neighbouring blocks. For k = 1 and index 2
        // the sum is 3, so building3 stands on the left and building1 on the right.
        if ((k + index) % 3 == 0) {
            place(scene, block.transform(), fmt::format("scenery.building{}", (k + index) % 4),
                  {-48.0f - jitter, 0, z}, 0, night);
            place(scene, block.transform(), fmt::format("scenery.building{}", (k + index + 2) % 4),
                  {50.0f + jitter, 0, z + 8.0f}, 0, night);
        }
    }
    return block;
}

engine::GameObject& SelectionScene::buildAirBlock(engine::Scene& scene, engine::Transform& parent, int index,
                                                  float length) {
    static std::shared_ptr<engine::Mesh> cloud, sea;
    static float builtLength = 0.0f;
    if (!cloud) cloud = cloudMesh();
    // Only the sea depends on the length; the cloud mesh is made once and kept.
    if (!sea || builtLength != length) sea = seaMesh(length);
    builtLength = length;
    engine::GameObject& block = scene.createObject(fmt::format("SelectionBlockAir{}", index), &parent);
    engine::GameObject& water = addMeshObject(scene, &block.transform(), "Sea", sea);
    water.transform().setLocalPosition({0.0f, -60.0f, 0.0f});
    // Clouds drift past on both sides and below the flying racers, none in front of the camera.
    for (int k = 0; k < 6; ++k) {
        const float z = length / 6.0f * static_cast<float>(k) + 8.0f;
        const float side = k % 2 ? 1.0f : -1.0f;
        // A repeatable value from 0 to 16 that pushes a cloud outward, down and up in size
        // together. For k = 1 and index 0 it is 12: the cloud sits at x 46, y -15.2, with scale
        // 1.72.
        const float spread = static_cast<float>((k * 29 + index * 13) % 17);
        engine::GameObject& c = addMeshObject(scene, &block.transform(), "Cloud", cloud);
        c.transform().setLocalPosition({side * (34.0f + spread), -8.0f - spread * 0.6f, z});
        c.transform().setLocalScale(glm::vec3(1.0f + spread * 0.06f));
        engine::GameObject& low = addMeshObject(scene, &block.transform(), "Cloud", cloud);
        // The low clouds may cross the middle, between x -8 and 24, because they stay at y -22 or
        // below.
        low.transform().setLocalPosition({side * -8.0f + spread, -22.0f - spread * 0.5f, z + 9.0f});
        low.transform().setLocalScale(glm::vec3(1.6f));
    }
    return block;
}

void SelectionScene::build(engine::Scene& scene, engine::GameObject& manager, CoreConfig& config,
                           const std::vector<RacerLook>& looks, const SelectionSettings& settings,
                           SelectionPlace& out) {
    const bool night = config.gameDaytime == GameDaytime::Night;

    // Each racer's selection model on its mark, its wheels turning on the spot.
    for (size_t i = 0; i < config.players.size() && i < looks.size(); ++i) {
        // Racer and look are paired by index, so both lists must be in the same order; the loop
        // ends with the shorter one.
        engine::GameObject* model =
            ModelLibrary::build(scene, looks[i].model, looks[i].name + " (selection)");
        // A racer without a model is skipped, and its playerSelection keeps the value it had.
        if (!model) continue;
        if (night) ModelLibrary::showNightLights(*model, true);
        std::vector<engine::GameObject*> wheels;
        collectWheels(model->transform(), wheels);
        for (engine::GameObject* wheel : wheels)
            wheel->addComponent<WheelSelection>();
        // Animals and things run on the spot with the race's own clips.
        RacerClips::attach(*model, looks[i].model, config.playersAnimation, false);
        config.players[i].playerSelection = model;
    }

    // The scenery rings sit under the land and the air marks of the first racer.
    const glm::vec3 land =
        config.players.empty() ? glm::vec3(0, -10000, -16) : config.players[0].iniSelectionPositionLand;
    // An empty roster gets fixed points, the air one 6 above the land one, so players[0] is not
    // read.
    const glm::vec3 air =
        config.players.empty() ? glm::vec3(0, -9994, -16) : config.players[0].iniSelectionPositionAir;
    engine::GameObject& landRoot = scene.createObject("SelectionScenaryLand");
    // Only height and depth come from the racer's mark; x is the middle of the ring.
    landRoot.transform().setPosition({ringCenterX, land.y, land.z});
    engine::GameObject& airRoot = scene.createObject("SelectionScenaryAir");
    airRoot.transform().setPosition({ringCenterX, air.y, air.z});

    engine::GameObject& selectionObject = scene.createObject("Selection");
    selectionObject.setActive(false);  // its fields are set before it starts
    auto& selection = selectionObject.addComponent<SelectionManager>();
    selection.selectionScenaryLand = &landRoot;
    selection.selectionScenaryAir = &airRoot;
    // Must match the length the blocks below are built with, so both take it from the settings.
    selection.blockLength = settings.blockLength;
    // Only the environment of this build gets blocks: the other ring stays empty and hidden.
    for (int i = 0; i < settings.blockCount; ++i) {
        if (config.gameEnvironment == GameEnvironment::Air)
            selection.selectionBlocksAir.push_back(
                &buildAirBlock(scene, airRoot.transform(), i, settings.blockLength));
        else
            selection.selectionBlocksLand.push_back(
                &buildLandBlock(scene, landRoot.transform(), i, settings.blockLength, night));
    }
    // Added while the object is still inactive, so it wakes together with the manager, after the
    // block lists are filled.
    selectionObject.addComponent<SelectionInput>();
    selectionObject.setActive(true);
    out.manager = &selection;

    manager.addComponent<Shop>();
    // Without a main camera there is no CameraSelection, and `out.camera` is left as the caller
    // set it.
    if (engine::Camera* camera = engine::Camera::main()) {
        engine::GameObject& cameraObject = camera->gameObject();
        auto& selectionCamera = cameraObject.addComponent<CameraSelection>();
        settings.applyTo(selectionCamera);
        out.camera = &selectionCamera;
    }

    // The preview faces the focused racer from the front; the panel shows its picture.
    out.preview = std::make_shared<engine::RenderTexture>(previewWidth, previewHeight);
    engine::GameObject& previewObject = scene.createObject("SelectionPreviewCamera");
    auto& lens = previewObject.addComponent<engine::Camera>();
    lens.fieldOfView = 40.0f;
    lens.farClipPlane = 200.0f;
    // The camera draws into the same texture that `out` holds, so it has to be created before
    // this.
    lens.targetTexture = out.preview;
    lens.targetEveryFrames = 2;  // 30 pictures a second are plenty for a racer running on the spot
    previewObject.addComponent<SelectionPreview>();
}

}  // namespace content

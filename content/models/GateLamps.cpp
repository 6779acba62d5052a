/*
 * Hangs glowing boxes on a gate from two meshes that are built on the first call and shared by
 * later gates. The beam's bulbs go in order into one FlashingLightsGroup, while each post's larger
 * lamp blinks through a FlashingLights of its own.
 */
#include "content/models/GateLamps.h"

#include "content/models/ModelParts.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/effects/FlashingLights.h"
#include "game/effects/FlashingLightsGroup.h"

namespace content {
namespace {

std::shared_ptr<engine::Mesh> lampMesh(const glm::vec3& colour, float size) {
    engine::MeshBuilder b("lamp");
    b.color(glow(colour));
    b.box({0, 0, 0}, glm::vec3(size));
    return b.build();
}

}  // namespace

void addGateLamps(engine::Scene& scene, engine::GameObject& gate) {
    static const auto bulb = lampMesh({1.0f, 0.85f, 0.3f}, 0.35f);
    static const auto beacon = lampMesh({1.0f, 0.15f, 0.1f}, 0.6f);
    engine::GameObject& row = scene.createObject("Lamps", &gate.transform());
    auto& running = row.addComponent<FlashingLightsGroup>();
    running.flashDuration = 0.08f;
    constexpr int bulbs = 12;
    for (int i = 0; i < bulbs; ++i) {
        // Dividing by bulbs - 1 puts a bulb on both ends: i = 0 gives -9.4 and i = 11 gives 9.4,
        // about 1.71 apart.
        const float x = -9.4f + 18.8f * static_cast<float>(i) / (bulbs - 1);
        engine::GameObject& lamp = addMeshObject(scene, &row.transform(), "Bulb", bulb);
        lamp.transform().setLocalPosition({x, 7.65f, -0.35f});
        // Pushed from -x to +x, so the list follows the bulbs along the beam.
        running.renderers.push_back(lamp.getComponent<engine::MeshRenderer>());
    }
    for (float side : {-1.0f, 1.0f}) {
        engine::GameObject& lamp = addMeshObject(scene, &gate.transform(), "Beacon", beacon);
        lamp.transform().setLocalPosition({side * 10.2f, 7.7f, 0.0f});
        lamp.addComponent<FlashingLights>().flashDuration = 0.4f;
    }
}

}  // namespace content

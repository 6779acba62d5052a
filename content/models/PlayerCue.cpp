#include "content/models/PlayerCue.h"

#include <algorithm>

#include "content/models/ModelParts.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/MeshBuilder.h"

namespace content {
namespace {

// Two tapering ribbons from the tail's corners back along -z, at tail-light height.
std::shared_ptr<engine::Mesh> trailMesh(float halfWidth, float height, float length) {
    engine::MeshBuilder b("player trail");
    constexpr int pieces = 6;
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * halfWidth;
        for (int i = 0; i < pieces; ++i) {
            const float t0 = static_cast<float>(i) / pieces, t1 = static_cast<float>(i + 1) / pieces;
            const float w0 = 0.16f * (1.0f - t0) + 0.03f, w1 = 0.16f * (1.0f - t1) + 0.03f;
            const float z0 = -length * t0, z1 = -length * t1;
            // Brightest at the racer, towards a deeper magenta at the end.
            b.color(glow(playerCueColor * (1.0f - 0.45f * t0) + glm::vec3(0.25f, 0.2f, 0.2f) * (1.0f - t0)));
            b.facingQuad({x - w0, height, z0}, {x + w0, height, z0}, {x + w1, height, z1},
                         {x - w1, height, z1}, {0, 1, 0});
        }
    }
    return b.build();
}

// A chevron pointing down at the racer, seen from the chase camera behind and above.
std::shared_ptr<engine::Mesh> chevronMesh() {
    static std::shared_ptr<engine::Mesh> mesh = [] {
        engine::MeshBuilder b("player chevron");
        b.color(glow(playerCueColor));
        const glm::vec3 tip{0, 0, 0}, left{-0.55f, 0.6f, 0}, right{0.55f, 0.6f, 0}, notch{0, 0.3f, 0};
        for (float face : {-0.05f, 0.05f}) {
            b.triangle(tip, left, notch, {0, 0.3f, face});
            b.triangle(tip, notch, right, {0, 0.3f, face});
        }
        return b.build();
    }();
    return mesh;
}

}  // namespace

void addPlayerCue(engine::Scene& scene, engine::GameObject& racer) {
    glm::vec3 size{1.8f, 1.2f, 4.0f}, center{0.0f, 0.6f, 0.0f};
    if (const auto* box = racer.getComponent<engine::BoxCollider>()) {
        size = box->size();
        center = box->center();
    }
    engine::GameObject& cue = scene.createObject(playerCueName, &racer.transform());
    const float back = center.z - size.z * 0.5f;

    auto& halo = scene.createObject("Halo", &cue.transform())
                     .addComponent<engine::BlobShadow>(
                         glm::vec2(std::max(size.x * 1.9f, 2.6f), std::max(size.z * 1.6f, 4.0f)), 0.9f);
    halo.additive = true;
    halo.color = playerCueColor * 0.75f;
    halo.fadeHeight = 1000.0f;  // it stays under the racer in a jump

    const float trailLength = std::max(5.0f, size.z * 1.6f);
    engine::GameObject& trail = addMeshObject(scene, &cue.transform(), "Trail",
                                              trailMesh(size.x * 0.42f, center.y * 0.55f, trailLength));
    trail.transform().setLocalPosition({center.x, 0.0f, back});

    engine::GameObject& chevron = addMeshObject(scene, &cue.transform(), "Chevron", chevronMesh());
    chevron.transform().setLocalPosition({center.x, center.y + size.y * 0.5f + 1.1f, center.z});
}

}  // namespace content

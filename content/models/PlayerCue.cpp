#include "content/models/PlayerCue.h"

#include <algorithm>
#include <vector>

#include "content/models/ModelParts.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"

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
            const float w0 = 0.1f * (1.0f - t0) + 0.02f, w1 = 0.1f * (1.0f - t1) + 0.02f;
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

// The racer's look in its own space: the box around its model's meshes, or its collider's box
// when it has no model (every category shares one body, but a hare is far smaller than a bus).
engine::Aabb lookBounds(engine::GameObject& racer) {
    engine::Aabb bounds;
    if (engine::Transform* model = racer.transform().find("Model")) {
        std::vector<engine::MeshFilter*> meshes;
        model->gameObject().getComponentsInChildren(meshes, true);
        const glm::mat4 toRacer = racer.transform().worldToLocalMatrix();
        for (const engine::MeshFilter* mesh : meshes) {
            if (!mesh->mesh || mesh->gameObject().name() == "LightPool") continue;
            const engine::Aabb placed =
                mesh->mesh->bounds().transformed(toRacer * mesh->transform().localToWorldMatrix());
            bounds.encapsulate(placed.min);
            bounds.encapsulate(placed.max);
        }
    }
    if (bounds.empty()) {
        glm::vec3 size{1.8f, 1.2f, 4.0f}, center{0.0f, 0.6f, 0.0f};
        if (const auto* box = racer.getComponent<engine::BoxCollider>()) {
            size = box->size();
            center = box->center();
        }
        bounds.encapsulate(center - size * 0.5f);
        bounds.encapsulate(center + size * 0.5f);
    }
    return bounds;
}

}  // namespace

void addPlayerCue(engine::Scene& scene, engine::GameObject& racer) {
    const engine::Aabb look = lookBounds(racer);
    const glm::vec3 size = look.size(), center = look.center();
    engine::GameObject& cue = scene.createObject(playerCueName, &racer.transform());

    auto& halo = scene.createObject("Halo", &cue.transform())
                     .addComponent<engine::BlobShadow>(
                         glm::vec2(std::max(size.x * 1.9f, 2.6f), std::max(size.z * 1.6f, 4.0f)), 0.9f);
    halo.additive = true;
    halo.color = playerCueColor * 0.75f;
    halo.fadeHeight = 1000.0f;  // it stays under the racer in a jump

    const float trailLength = std::clamp(size.z * 0.6f, 1.6f, 2.6f);
    const float trailHeight = std::clamp(look.min.y + size.y * 0.35f, 0.15f, 0.6f);
    engine::GameObject& trail =
        addMeshObject(scene, &cue.transform(), "Trail", trailMesh(size.x * 0.38f, trailHeight, trailLength));
    trail.transform().setLocalPosition({center.x, 0.0f, look.min.z});

    engine::GameObject& chevron = addMeshObject(scene, &cue.transform(), "Chevron", chevronMesh());
    chevron.transform().setLocalPosition({center.x, look.max.y + 0.45f, center.z});
}

}  // namespace content

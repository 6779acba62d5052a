#include "content/models/SlipstreamMarker.h"

#include "content/models/ModelParts.h"
#include "engine/animation/Animation.h"
#include "engine/render/MeshBuilder.h"
#include "game/core/GameplayData.h"

namespace content {
namespace {

std::shared_ptr<engine::Mesh> chevronsMesh() {
    static std::shared_ptr<engine::Mesh> mesh = [] {
        engine::MeshBuilder b("slipstream chevrons");
        b.color(glow(glm::vec3(1.0f)));
        constexpr float halfWidth = 1.3f, depth = 1.2f, thickness = 0.85f, y = 0.04f;
        // Three chevrons, the nearest to the opponent first, each a pair of slanted bars whose tip
        // points forward (+z), at the opponent.
        for (int i = 0; i < 3; ++i) {
            const float tip = -0.6f - 3.0f * static_cast<float>(i);
            for (float side : {-1.0f, 1.0f}) {
                const glm::vec3 tipInner{0.0f, y, tip - thickness};
                const glm::vec3 tipOuter{0.0f, y, tip};
                const glm::vec3 endOuter{side * halfWidth, y, tip - depth};
                const glm::vec3 endInner{side * halfWidth, y, tip - depth - thickness};
                b.facingQuad(tipOuter, endOuter, endInner, tipInner, {0, 1, 0});
            }
        }
        return b.build();
    }();
    return mesh;
}

// The taken clip: the chevrons rush `direction` (1 forward, -1 back) by a few units while they
// swell, then settle back; the clip's first key is the resting pose.
void addTakenClip(engine::Animation& animation, const char* name, float direction) {
    auto& clip = animation.addClip(name, 0.6f, engine::WrapMode::Once);
    clip.addCurve("Marker", engine::CurveProperty::Position,
                  {{0.0f, {0, 0, 0}}, {0.25f, {0, 0, 3.0f * direction}}, {0.6f, {0, 0, 0}}});
    clip.addCurve("Marker", engine::CurveProperty::Scale,
                  {{0.0f, {1, 1, 1}}, {0.25f, {1.5f, 1, 1.4f}}, {0.6f, {1, 1, 1}}});
}

}  // namespace

void SlipstreamReach::onEnable() {
    const float distance = GameplayData::DistSlipsteam;
    if (distance <= 0.0f) return;  // no race has set it yet
    transform().setLocalScale({1.0f, 1.0f, distance / slipstreamMarkerReach});
}

void buildSlipstreamMarker(engine::Scene& scene, engine::GameObject& marker) {
    engine::Material material;
    material.unlit = true;
    addMeshObject(scene, &marker.transform(), "Marker", chevronsMesh(), material);
    auto& animation = marker.addComponent<engine::Animation>();
    animation.playAutomatically = false;
    addTakenClip(animation, "ItemSlipsteam_GameDirectionFW", 1.0f);
    addTakenClip(animation, "ItemSlipsteam_GameDirectionBW", -1.0f);
    animation.reservePoses();  // the first taken marker of a pooled opponent poses without allocating
    marker.addComponent<SlipstreamReach>();
}

}  // namespace content

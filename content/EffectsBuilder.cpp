/*
 * Creates the ParticlesManager and tells it which template to use for each event and where on each
 * racer an effect attaches. The templates are defined first and then referred to by string, so a
 * name here must match one in EffectTemplates. The attach nodes are children of the racer and move
 * with it. The manager gets plain pointers to them, so they must live as long as it uses them.
 */
#include "content/EffectsBuilder.h"

#include "content/EffectTemplates.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "game/effects/ParticlesManager.h"

namespace content {
namespace {

// An attach node on the racer at a point of its box: `where` from -1 to 1 along each axis.
engine::Transform* attachNode(engine::Scene& scene, engine::GameObject& racer, const std::string& name,
                              glm::vec3 where) {
    // Used when the racer has no box collider: a box standing on the racer's origin, 1.6 wide, 1.2
    // high and 3.6 long.
    glm::vec3 half{0.8f, 0.6f, 1.8f};
    glm::vec3 centre{0.0f, 0.6f, 0.0f};
    if (const auto* box = racer.getComponent<engine::BoxCollider>()) {
        half = box->size() * 0.5f;
        centre = box->center();
    }
    engine::GameObject& node = scene.createObject(name, &racer.transform());
    // With the fallback box, {0, -0.3, -1} gives y = 0.6 - 0.18 = 0.42 and z = -1.8, low on the
    // rear face.
    node.transform().setLocalPosition(centre + half * where);
    return &node.transform();
}

}  // namespace

ParticlesManager& EffectsBuilder::build(engine::Scene& scene, const CoreConfig& config,
                                        const TrafficSettings& traffic) {
    EffectTemplates::defineAll(scene, traffic);
    engine::GameObject& object = scene.createObject("ParticlesManager");
    auto& fx = object.addComponent<ParticlesManager>();
    fx.takeTurboPlayerTemplate = "fx.takeTurbo";
    fx.takeCoinPlayerTemplate = "fx.takeCoin";
    fx.fallPlayerTemplate = "fx.fall";
    fx.fallCrackPlayerTemplate = "fx.fallCrack";
    fx.immunePlayerTemplate = "fx.immune";
    fx.turboPlayerFrontTemplate = "fx.turboFront";
    fx.turboPlayerBackTemplate = "fx.turboBack";
    fx.comboPlayersFrontTemplate = "fx.comboFront";
    fx.comboPlayerBackTemplate = "fx.comboBack";
    fx.hitOpponentTemplate = "fx.hitOpponent";
    fx.hitPlayerTemplate = "fx.hitPlayer";
    fx.hitSmokeTemplate = "fx.hitSmoke";
    fx.explosionHitTemplate = "fx.explosion";
    fx.explosionTurboTemplate = "fx.explosionTurbo";
    fx.shotTemplate = "fx.shot";
    fx.shotStartTemplate = "fx.muzzleFlash";
    const bool vehicles = config.playersCategory == GameCategory::Vehicle;
    for (const CoreConfig::PlayerData& racer : config.players) {
        // A skipped entry adds nothing to the lists, so positions in them count just the racers
        // that have a gameplay object.
        if (racer.playerGameplay == nullptr) continue;
        engine::GameObject& body = *racer.playerGameplay;
        fx.takeTurboPlayerParent.push_back(attachNode(scene, body, "FxTakeTurbo", {0, 0, 0}));
        fx.takeCoinPlayerParent.push_back(attachNode(scene, body, "FxTakeCoin", {0, 0.5f, 0}));
        fx.fallPlayerParent.push_back(attachNode(scene, body, "FxFall", {0, -1, 0}));
        fx.immunePlayerParent.push_back(attachNode(scene, body, "FxImmune", {0, 0, 0}));
        fx.turboPlayerBackParent.push_back(attachNode(scene, body, "FxTurboBack", {0, -0.3f, -1}));
        fx.comboPlayerBackParent.push_back(attachNode(scene, body, "FxComboBack", {0, -0.2f, -1}));
        // Front nodes are made only in the vehicle category; otherwise these two lists get nothing
        // here.
        if (vehicles) {
            fx.turboPlayerFrontParent.push_back(attachNode(scene, body, "FxTurboFront", {0, 0, 1}));
            fx.comboPlayerFrontParent.push_back(attachNode(scene, body, "FxComboFront", {0, 0.3f, 1}));
        }
    }
    // The main camera must exist before this call, or no rays are built.
    if (engine::Camera* camera = engine::Camera::main())
        fx.turboCamRays = &EffectTemplates::buildTurboCamRays(scene, camera->transform());
    return fx;
}

}  // namespace content

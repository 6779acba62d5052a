// The racer's model replaces the bare parts the racer factory made: the model's own wheels turn
// (the factory's invisible ones go), and the model's shadow moves onto the racer's "Shadow".
#include "content/RacerVisuals.h"

#include "content/models/ModelLibrary.h"
#include "content/models/PlayerCue.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/BlobShadow.h"
#include "game/core/CoreConfig.h"
#include "game/racers/WheelGameplay.h"

namespace content {
namespace {

void collectTagged(engine::Transform& from, const std::string& tag, std::vector<engine::GameObject*>& out) {
    for (engine::Transform* child : from.children()) {
        if (child->gameObject().compareTag(tag)) out.push_back(&child->gameObject());
        collectTagged(*child, tag, out);
    }
}

}  // namespace

bool RacerVisuals::dress(engine::Scene& scene, engine::GameObject& racer, const std::string& modelId,
                         bool night) {
    engine::Transform* holder = racer.transform().find("Model");
    engine::Transform* shadowObject = racer.transform().find("Shadow");
    if (!holder) holder = &racer.transform();
    engine::GameObject* model = ModelLibrary::build(scene, modelId);
    if (!model) return false;
    model->transform().setParent(holder, false);
    model->transform().setLocalPosition(glm::vec3(0.0f));
    model->transform().setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    ModelLibrary::showNightLights(*model, night);

    // One set of wheels turns: the model's, driven by the racer's body.
    auto* body = racer.getComponent<engine::Rigidbody>();
    std::vector<engine::Transform*> bareWheels;
    for (engine::Transform* child : holder->children())
        if (child != &model->transform() && child->gameObject().getComponent<WheelGameplay>())
            bareWheels.push_back(child);
    for (engine::Transform* wheel : bareWheels)
        scene.destroyImmediate(wheel->gameObject());
    std::vector<engine::GameObject*> wheels;
    collectTagged(model->transform(), "Wheel", wheels);
    for (engine::GameObject* wheel : wheels)
        wheel->addComponent<WheelGameplay>().characterRigidbody = body;

    // The racer hides the first object tagged "Shadow" under it in a jump: the model's patch goes
    // there, and the model's own shadow object goes, so no second one can be found first.
    std::vector<engine::GameObject*> modelShadows;
    collectTagged(model->transform(), "Shadow", modelShadows);
    for (engine::GameObject* from : modelShadows) {
        const auto* blob = from->getComponent<engine::BlobShadow>();
        if (shadowObject && blob && !shadowObject->gameObject().getComponent<engine::BlobShadow>()) {
            auto& copy =
                shadowObject->gameObject().addComponent<engine::BlobShadow>(blob->size, blob->opacity);
            copy.groundHeight = blob->groundHeight;
            copy.fadeHeight = blob->fadeHeight;
            copy.additive = blob->additive;
            copy.color = blob->color;
        }
        if (shadowObject) scene.destroyImmediate(*from);
    }
    return true;
}

void RacerVisuals::build(engine::Scene& scene, const CoreConfig& config,
                         const std::vector<RacerLook>& looks) {
    const bool night = config.gameDaytime == GameDaytime::Night;
    for (size_t i = 0; i < config.players.size() && i < looks.size(); ++i)
        if (engine::GameObject* racer = config.players[i].playerGameplay) {
            dress(scene, *racer, looks[i].model, night);
            addPlayerCue(scene, *racer);
        }
}

}  // namespace content

// The slipstream marker's colours, visibility and its taken clip with the delayed rewind.
#include "game/racers/ItemSlipsteam.h"

#include "engine/animation/Animation.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/GameplayData.h"

void ItemSlipsteam::onEnable() {
    obj = &gameObject();
    anim = gameObject().getComponent<engine::Animation>();
    auto* renderer = gameObject().getComponentInChildren<engine::MeshRenderer>(true);
    // Points into the renderer's own material, so a colour written by UpdateMaterial shows on the
    // marker directly.
    mat = renderer != nullptr ? &renderer->material : nullptr;
}

void ItemSlipsteam::StartItem() {
    // The tutorial is asked before turbo, so during it the step alone decides whether the marker
    // shows.
    if (GameplayData::TutorialActive) {
        // Only the tutorial steps that teach the slipstream show it.
        const bool shown = GameplayData::TutorialStep == TutorialStep::Right ||
                           GameplayData::TutorialStep == TutorialStep::SlipStream1;
        show(shown);
        if (shown) UpdateMaterial(true);
    } else if (GameplayData::IsTurboEnabled) {
        show(false);
    } else {
        show(true);
        UpdateMaterial(true);
    }
    // The clip name must be set before the reset, which poses the marker with that clip. A static
    // race uses the forward clip.
    animName = GameplayData::GameDirection == GameDirection::Backward ? clipBackward : clipForward;
    resetItemSlipsteamAnim();
}

void ItemSlipsteam::GetItem() {
    if (GameplayData::IsTurboEnabled) return;
    if (anim != nullptr) {
        anim->rewind(animName);
        anim->play(animName);
    }
    UpdateMaterial(true);
    // A rewind already pending keeps running: the first call's second decides when it ends.
    delayRewindItemSlipsteam = startRoutine(delayrewindItemSlipsteam());
}

engine::Routine ItemSlipsteam::delayrewindItemSlipsteam() {
    // The second is counted in game time and checked once per frame.
    const float started = engine::Time::time();
    while (engine::Time::time() - started < rewindDelay)
        co_await engine::NextFrame{};
    resetItemSlipsteamAnim();
}

void ItemSlipsteam::resetItemSlipsteamAnim() {
    if (delayRewindItemSlipsteam) stopRoutine(delayRewindItemSlipsteam);
    delayRewindItemSlipsteam = {};
    if (anim == nullptr) return;
    anim->rewind(animName);
    anim->play(animName);
    // Sampling straight after the rewind puts the marker into the clip's first pose before the
    // clip is stopped.
    anim->sample();
    anim->stop(animName);
}

void ItemSlipsteam::UpdateItem() {
    engine::Transform& t = transform();
    // The racer's body turns while it changes lane; setting the world rotation back each step
    // keeps the marker straight along the road.
    if (t.rotation() != glm::quat(1, 0, 0, 0)) t.setRotation(glm::quat(1, 0, 0, 0));
}

void ItemSlipsteam::UpdateMaterial(bool enabled) {
    if (mat != nullptr) mat->color = enabled ? enabledColor : disabledColor;
}

void ItemSlipsteam::EnableObj() {
    show(true);
}

void ItemSlipsteam::DisableObj() {
    show(false);
}

void ItemSlipsteam::show(bool visible) {
    // The operations may be called before onEnable has filled obj, so it is looked up here when
    // needed.
    if (obj == nullptr) obj = &gameObject();
    obj->setActive(visible);
}

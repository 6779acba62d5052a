/*
 * Plays a traffic racer's "Run" and "Hit" clips on a clip player, and does nothing while none is
 * assigned. A hit schedules its own return to running, and currentAnim names the clip whose speed
 * pause and resume act on.
 */
#include "game/racers/OpponentLegacyAnimation.h"

#include "engine/animation/AnimationState.h"

engine::AnimationState* OpponentLegacyAnimation::stateOf(const std::string& clip) const {
    return anim != nullptr ? anim->state(clip) : nullptr;
}

void OpponentLegacyAnimation::run(bool fade) {
    if (anim == nullptr || anim->isPlaying("Run")) return;
    currentAnim = "Run";
    if (fade)
        anim->crossFade("Run");
    else
        anim->play("Run");
    if (auto* state = stateOf("Run")) state->speed = runSpeed;
}

void OpponentLegacyAnimation::enableHit() {
    if (anim == nullptr || anim->isPlaying("Hit")) return;
    currentAnim = "Hit";
    const auto* hit = stateOf("Hit");
    // A missing "Hit" state gives a delay of 0. When the call comes, disableHit still acts only if
    // "Hit" is playing and "Run" is not.
    invoke([this] { disableHit(); }, hit != nullptr ? hit->length() : 0.0f);
    anim->play("Hit");
    if (auto* state = stateOf("Hit")) state->speed = hitSpeed;
}

void OpponentLegacyAnimation::disableHit() {
    if (anim == nullptr || anim->isPlaying("Run") || !anim->isPlaying("Hit")) return;
    currentAnim = "Run";
    anim->crossFade("Run");
    if (auto* state = stateOf("Run")) state->speed = runSpeed;
}

void OpponentLegacyAnimation::pause() {
    auto* state = stateOf(currentAnim);
    if (state == nullptr) return;
    // Pause and resume must alternate: a second pause in a row would store 0 as the speed to
    // restore.
    resumeSpeed = state->speed;
    state->speed = 0.0f;
}

void OpponentLegacyAnimation::resume() {
    if (auto* state = stateOf(currentAnim)) state->speed = resumeSpeed;
}

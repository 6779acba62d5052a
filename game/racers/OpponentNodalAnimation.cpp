/*
 * Drives a traffic racer's animator through two named conditions, and leaves the hit condition
 * again after a delay read from the animator's current state.
 */
#include "game/racers/OpponentNodalAnimation.h"

// Callers check anim first. The condition set last is switched off before the new one goes on, so
// the two are not left true together.
void OpponentNodalAnimation::setCondition(const char* condition) {
    if (!lastCondition.empty()) anim->setBool(lastCondition, false);
    lastCondition.clear();
    anim->setBool(condition, true);
    lastCondition = condition;
}

void OpponentNodalAnimation::run(bool /*fade*/) {
    if (anim != nullptr) setCondition(runCondition);
}

void OpponentNodalAnimation::enableHit() {
    if (anim == nullptr) return;
    setCondition(hitCondition);
    invoke([this] { disableHit(); }, anim->currentStateInfo().length);
}

void OpponentNodalAnimation::disableHit() {
    if (anim != nullptr) setCondition(runCondition);
}

void OpponentNodalAnimation::pause() {
    if (anim == nullptr) return;
    resumeSpeed = anim->speed();
    anim->setSpeed(0.0f);
}

void OpponentNodalAnimation::resume() {
    if (anim != nullptr) anim->setSpeed(resumeSpeed);
}

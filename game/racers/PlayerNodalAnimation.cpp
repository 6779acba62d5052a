/*
 * Steers the model's state machine by switching its boolean parameters as race events arrive.
 * Apart from pause and resume, the events go through setCondition, which ends any slow motion,
 * clears the previous parameter and sets the new one. Speed belongs to the whole machine here, not
 * to a clip, so slow motion, pause and resume share that single value.
 */
#include "game/racers/PlayerNodalAnimation.h"

#include "game/core/GameplayData.h"

bool PlayerNodalAnimation::racing() {
    return GameplayData::GameplayState == RaceState::Racing;
}

bool PlayerNodalAnimation::isSlowMotionRunning() const {
    return slowMotionRoutine && isRoutineRunning(slowMotionRoutine);
}

void PlayerNodalAnimation::stopSlowMotion() {
    if (slowMotionRoutine) stopRoutine(slowMotionRoutine);
    slowMotionRoutine = {};
    // Done even when no slow motion was running, so each change of condition puts the machine back
    // to normal speed.
    if (anim != nullptr) anim->setSpeed(1.0f);
}

// Exactly one condition is true at a time: the last one is cleared before the next is set.
void PlayerNodalAnimation::setCondition(const char* condition) {
    stopSlowMotion();
    if (!lastCondition.empty()) anim->setBool(lastCondition, false);
    lastCondition.clear();
    anim->setBool(condition, true);
    lastCondition = condition;
}

// Lowers the machine's speed once a frame until it is no longer above end; delta must be positive
// for it to finish.
engine::Routine PlayerNodalAnimation::slowMotion(float start, float end, float delta) {
    anim->setSpeed(start);
    while (anim->speed() > end) {
        anim->setSpeed(anim->speed() - delta);
        co_await engine::NextFrame{};
    }
}

// The fade flag has no effect here; blending is left to the machine.
void PlayerNodalAnimation::run(bool /*fade*/) {
    if (anim != nullptr) setCondition(runCondition);
}
void PlayerNodalAnimation::enableSlipSteam() {
    if (anim != nullptr) setCondition(slipSteamCondition);
}
void PlayerNodalAnimation::disableSlipSteam() {
    if (anim != nullptr && racing()) setCondition(runCondition);
}

void PlayerNodalAnimation::enableHit() {
    if (anim == nullptr || !racing()) return;
    setCondition(hitCondition);
    invoke([this] { disableHit(); }, anim->currentStateInfo().length);
}

void PlayerNodalAnimation::disableHit() {
    if (anim != nullptr && racing()) setCondition(runCondition);
}
void PlayerNodalAnimation::enableTurbo() {
    if (anim != nullptr) setCondition(turboCondition);
}
void PlayerNodalAnimation::disableTurbo() {
    if (anim != nullptr) setCondition(runCondition);
}

void PlayerNodalAnimation::timeOut() {
    if (anim == nullptr) return;
    setCondition(timeOutCondition);
    // Has to follow setCondition, which would stop the routine again. From 3.0 to 0.5 by 0.02
    // takes about 125 frames.
    slowMotionRoutine = startRoutine(slowMotion(3.0f, 0.5f, 0.02f));
}

void PlayerNodalAnimation::dead() {
    if (anim != nullptr) setCondition(deadCondition);
}

void PlayerNodalAnimation::pause() {
    if (anim == nullptr) return;
    // Must not run twice without a resume between, or the saved speed becomes 0.
    resumeSpeed = anim->speed();
    anim->setSpeed(0.0f);
}

void PlayerNodalAnimation::resume() {
    if (anim != nullptr) anim->setSpeed(resumeSpeed);
}

void PlayerNodalAnimation::jumpStart() {
    if (anim != nullptr) setCondition(jumpCondition);
}
void PlayerNodalAnimation::jumpEnd() {
    // Landing leads into the slipstream state, not back to running.
    if (anim != nullptr && racing()) setCondition(slipSteamCondition);
}

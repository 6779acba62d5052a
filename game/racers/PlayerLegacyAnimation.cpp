/*
 * Plays one named clip for each state of the racer and controls how fast it runs. Most events pass
 * through startClip, which ends any slow motion, records the clip in currentAnim, cross-fades to
 * it and sets its speed. Pause, resume, slow motion and the pace in update all act on whichever
 * clip currentAnim names, so whatever starts a clip must also set it. Events that end a state
 * first check that its clip is still playing, so they don't cut off one that has taken over.
 */
#include "game/racers/PlayerLegacyAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/AnimationState.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameplayData.h"

bool PlayerLegacyAnimation::playing(const char* clip) const {
    return anim != nullptr && anim->isPlaying(clip);
}

void PlayerLegacyAnimation::setSpeed(const std::string& clip, float speed) {
    if (engine::AnimationState* state = anim != nullptr ? anim->state(clip) : nullptr) state->speed = speed;
}

// A missing clip player or clip reads as speed 0, which also ends the slow motion loop.
float PlayerLegacyAnimation::speedOf(const std::string& clip) const {
    const engine::AnimationState* state = anim != nullptr ? anim->state(clip) : nullptr;
    return state != nullptr ? state->speed : 0.0f;
}

// The caller must have checked anim. Slow motion is stopped first because stopping it resets the
// speed of the old currentAnim; paceScale returns to 1 because the new clip starts at its unscaled
// speed.
void PlayerLegacyAnimation::startClip(const char* clip, float speed) {
    stopSlowMotion();
    currentAnim = clip;
    anim->crossFade(clip);
    setSpeed(clip, speed);
    paceScale = 1.0f;
}

bool PlayerLegacyAnimation::isSlowMotionRunning() const {
    return slowMotionRoutine && isRoutineRunning(slowMotionRoutine);
}

// Leaves the clip at speed 1, and only if a routine had been started. Call it before currentAnim
// changes, or the wrong clip is reset.
void PlayerLegacyAnimation::stopSlowMotion() {
    if (!slowMotionRoutine) return;
    stopRoutine(slowMotionRoutine);
    slowMotionRoutine = {};
    setSpeed(currentAnim, 1.0f);
}

// Takes one step a frame: from 3.0 to 0.5 by 0.02 is about 125 frames, roughly two seconds at 60
// frames a second. delta must be positive, or the loop does not end.
engine::Routine PlayerLegacyAnimation::slowMotion(float start, float end, float delta) {
    setSpeed(currentAnim, start);
    while (speedOf(currentAnim) > end) {
        setSpeed(currentAnim, speedOf(currentAnim) - delta);
        co_await engine::NextFrame{};
    }
}

void PlayerLegacyAnimation::run(bool fade) {
    if (anim == nullptr || playing("Run")) return;
    // Slow motion is left running: a continue soon after a time-out goes on winding "Run" down.
    currentAnim = "Run";
    if (fade)
        anim->crossFade("Run");
    else
        anim->play("Run");
    setSpeed("Run", runSpeed);
    paceScale = 1.0f;
}

void PlayerLegacyAnimation::enableSlipSteam() {
    if (anim == nullptr || playing("SlipSteam")) return;
    startClip("SlipSteam", slipSteamSpeed);
}

void PlayerLegacyAnimation::disableSlipSteam() {
    if (anim == nullptr || playing("Run") || !playing("SlipSteam")) return;
    // Once the race has left Racing, the clip is not sent back to "Run".
    if (GameplayData::GameplayState != RaceState::Racing) return;
    startClip("Run", runSpeed);
}

void PlayerLegacyAnimation::enableHit() {
    if (anim == nullptr || playing("Hit") || GameplayData::GameplayState != RaceState::Racing) return;
    stopSlowMotion();
    currentAnim = "Hit";
    const engine::AnimationState* hit = anim->state("Hit");
    // Drops the end call of an earlier hit, which would otherwise cut this one short.
    if (hitEndCall != 0) cancelInvoke(hitEndCall);
    hitEndCall = invoke(
        [this] {
            // Zero means that no end call is pending. If another clip has replaced "Hit" by now,
            // disableHit does nothing.
            hitEndCall = 0;
            disableHit();
        },
        hit != nullptr ? hit->length() : 0.0f);
    anim->play("Hit");
    setSpeed("Hit", hitSpeed);
}

void PlayerLegacyAnimation::disableHit() {
    if (anim == nullptr || playing("Run") || !playing("Hit")) return;
    if (GameplayData::GameplayState != RaceState::Racing) return;
    startClip("Run", runSpeed);
}

void PlayerLegacyAnimation::enableTurbo() {
    if (anim == nullptr || playing("Turbo")) return;
    startClip("Turbo", turboSpeed);
}

void PlayerLegacyAnimation::disableTurbo() {
    // Only from "Turbo": a racer that slipstreams as the turbo ends keeps its slipstream clip.
    if (anim == nullptr || playing("Run") || !playing("Turbo")) return;
    startClip("Run", runSpeed);
}

void PlayerLegacyAnimation::timeOut() {
    if (anim == nullptr || playing("TimeOut")) return;
    stopSlowMotion();
    currentAnim = "TimeOut";
    anim->crossFade("TimeOut");
    // currentAnim must already be "TimeOut" here, since the routine finds its clip through it. The
    // routine also sets the starting speed.
    slowMotionRoutine = startRoutine(slowMotion(timeOutSpeedStart, timeOutSpeedEnd, timeOutSpeedDelta));
}

void PlayerLegacyAnimation::dead() {
    if (anim == nullptr || playing("Dead")) return;
    startClip("Dead", deadSpeed);
}

void PlayerLegacyAnimation::pause() {
    if (anim == nullptr) return;
    // Pause and resume must alternate: a second pause in a row would save the 0 set by the first.
    resumeSpeed = speedOf(currentAnim);
    setSpeed(currentAnim, 0.0f);
}

void PlayerLegacyAnimation::resume() {
    if (anim == nullptr) return;
    setSpeed(currentAnim, resumeSpeed);
}

void PlayerLegacyAnimation::jumpStart() {
    if (anim == nullptr || playing("Jump")) return;
    startClip("Jump", jumpSpeed);
}

void PlayerLegacyAnimation::jumpEnd() {
    if (anim == nullptr || playing("SlipSteam") || !playing("Jump")) return;
    if (GameplayData::GameplayState != RaceState::Racing) return;
    // A ramp fills the combo, so the racer lands slipstreaming.
    startClip("SlipSteam", runSpeed);
}

void PlayerLegacyAnimation::update() {
    if (anim == nullptr || paceReferenceSpeed <= 0.0f || isSlowMotionRunning()) return;
    if (GameplayData::GameplayState != RaceState::Racing) return;
    if (currentAnim != "Run" && currentAnim != "SlipSteam") return;
    const auto* body = getComponent<engine::Rigidbody>();
    if (body == nullptr) return;
    // With a reference of 40, a speed of 60 gives 1.5, 100 is held at 2.0 and 5 at 0.25. The lower
    // limit also keeps paceScale above zero for the division below.
    const float pace = std::clamp(std::abs(body->velocity().z) / paceReferenceSpeed, 0.25f, 2.0f);
    // Rescale whatever speed the clip has now (its own, or one a pause left), by the change of pace.
    const float current = speedOf(currentAnim);
    // Dividing by the old pace first keeps the factors from piling up: a clip at 1.5 under pace
    // 1.5 goes to 1.5 / 1.5 * 1.2 = 1.2 when the pace drops to 1.2.
    if (current != 0.0f) setSpeed(currentAnim, current / paceScale * pace);
    paceScale = pace;
}

// The player's racer: the movement on the force model, lane orders and pauses, and the reactions
// to the road (contacts, shots, slipstream, ramps) that feed the race state machine.
#include "game/racers/Player.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameplayData.h"
#include "game/events/EventManager.h"

namespace {

constexpr float slipstreamForgetSeconds = 2.0f;  // a clear ray this long after a count forgets it
constexpr float tutorialRayLength = 20.0f;
// Impulses change velocity by their value divided by the body's mass: at a mass of 1000 a front
// hit takes 20 units per second off the forward speed and adds 3 sideways.
constexpr float hitImpulseX = 3000.0f;
constexpr float hitImpulseZ = 20000.0f;
constexpr float rampOrderBlockSeconds = 0.1f;
constexpr float levelTurnSpeed = 20.0f;

// Read at each call, not cached, so a change of category takes effect at once. It decides whether
// the model tilts and whether a landing bounces.
bool isVehicle() {
    return GameplayData::PlayersCategory == GameCategory::Vehicle;
}

}  // namespace

void Player::awake() {
    auto& physics = scene().getOrAddSystem<engine::PhysicsWorld>();
    opponentLayer = physics.layerFromName("Opponent");
    rampLayer = physics.layerFromName("Ramp");
    findParts();
}

// ---- race flow ----

void Player::resetRaceState() {
    lastCollisionTime = 0.0f;
    lastCollisionObj = nullptr;
    hitOn = false;
    hitTime = 0.0f;
    hitRampTime = 0.0f;
    lastHitCollider = nullptr;
    lastHitTime = 0.0f;
    // A tutorial may have switched detection off before the race starts, so the flag survives the
    // reset while the tutorial is active.
    if (!GameplayData::TutorialActive) ignoreSlipStream = false;
}

void Player::StartRunningHandler(void* /*sender*/, StartRaceEventArgs& /*args*/) {
    if (rb == nullptr) findParts();  // parts added after the racer was created
    // A race that ended during a hard pause left the body frozen; this race drives it again.
    if (rb != nullptr) rb->setIsKinematic(false);
    resetRaceState();
    initSpeed();
    // Both lanes are set together, so an order left over from the last race does not steer the new
    // one.
    currentLane = newLane = Lane::Middle();
    jump = lift = rotate = bounce = smoothingPause = false;
    // A racer that ended its last race in the air or tilted starts this one level, its shadow on.
    if (modelRoot != nullptr) modelRoot->setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    setShadowActive(true);
    running = true;
}

void Player::EndRunningHandler(void* /*sender*/, EventArgs& /*args*/) {
    // Stops the racer dead, unlike a time-out, which leaves the velocity for the grip forces in
    // updateKinematics to wear down.
    if (rb != nullptr) rb->setVelocity(zero);
    running = false;
}

void Player::initSpeed() {
    // Only starting values for accelFw and targetSpeed: fixedUpdate works both out again on every
    // step it runs.
    accelFw = GameplayData::AccelPlayerFw;
    accelBw = GameplayData::AccelPlayerBw;
    accelChangeLaneX = 380.0f;
    accelChangeLaneEndX = 120.0f;
    rotCoef = 0.01f;
    targetSpeed = GameplayData::SpeedNormalPlayer;
    if (rb != nullptr) rb->setVelocity(glm::vec3(0.0f, 0.0f, 15.0f));
}

void Player::RaceTimeOutHandler(void* /*sender*/, EventArgs& /*args*/) {
    // Clearing this flag refuses lane orders, stops slipstream detection and makes
    // updateKinematics brake the racer instead of driving it.
    running = false;
}

void Player::AbortRaceTimeOutHandler(void* /*sender*/, EventArgs& /*args*/) {
    running = true;
    // The racer may have come to rest between lanes, so the order from before the time-out is
    // replaced with the lane closestLane picks.
    newLane = closestLane();
}

void Player::SaveMeHandler(void* /*sender*/, EventArgs& /*args*/) {
    running = true;
    newLane = closestLane();
}

void Player::ChangeLaneHandler(void* /*sender*/, PlayerChangeLaneEventArgs& args) {
    // Orders are refused during a climb but accepted in the air, since only lift is tested here.
    if (!running || lift || args.NewLane() == nullptr) return;
    // A ramp contact puts newLane back to currentLane, and this wait keeps an order from undoing
    // that at once. As resetRaceState sets hitRampTime to 0, orders outside the tutorial also wait
    // until RaceTime has passed 0.1.
    if (GameplayData::RaceTime > hitRampTime + rampOrderBlockSeconds || GameplayData::TutorialActive)
        changeLane(args.NewLane());
}

// ---- physics step ----

void Player::fixedUpdate() {
    if (!GameplayData::Playing() || GameplayData::Pause()) return;
    // The order matters: updateLift may start the jump, which then moves in the same step, while a
    // bounce begun by a landing waits for the next step. Target speed and acceleration come before
    // the forces that use them.
    if (lift) updateLift();
    if (jump) updateJump();
    if (rotate) updateRotation();
    updateTargetSpeed();
    updateAcceleration();
    updateKinematics();
}

void Player::updateTargetSpeed() {
    // Outside the racing state the target is 0, so a racer still marked as running is slowed by
    // updateForward.
    if (GameplayData::GameplayState != RaceState::Racing) {
        targetSpeed = 0.0f;
        return;
    }
    float speed = GameplayData::SpeedNormalPlayer;
    // HitSpeedDec is added like the bonuses, so it slows the racer only if it is negative.
    if (hitOn) speed += GameplayData::HitSpeedDec;
    if (IsChangingLane()) speed += draftSpeedInc;
    if (GameplayData::IsTurboEnabled) speed += GameplayData::TurboSpeedInc;
    speed += GameplayData::ComboSpeedInc * static_cast<float>(GameplayData::ComboAmount);
    // The cap rises by the same amount as the turbo bonus, so a racer already at its normal
    // maximum still gains speed from a turbo.
    const float cap = GameplayData::IsTurboEnabled
                          ? GameplayData::SpeedMaxPlayer + GameplayData::TurboSpeedInc
                          : GameplayData::SpeedMaxPlayer;
    targetSpeed = std::min(speed, cap);
}

void Player::updateAcceleration() {
    // Turbo acceleration stops as soon as the turbo is ending, while the turbo's speed bonus and
    // higher cap last until IsTurboEnabled is cleared.
    accelFw = GameplayData::IsTurboEnabled && !GameplayData::IsTurboEnding ? accelTurbo
                                                                           : GameplayData::AccelPlayerFw;
}

void Player::updateKinematics() {
    if (rb == nullptr || rb->isKinematic()) return;
    const float dt = engine::Time::deltaTime();
    const glm::vec3 v = rb->velocity();
    glm::vec3 force(0.0f);
    // A smoothed pause takes precedence over driving, so neither forward nor lane forces disturb
    // it.
    if (smoothingPause) {
        force = smoothPauseForce(v, dt);
    } else if (running) {
        updateForward(force);
        updateLane(force);
    } else {
        // Each force opposes its own velocity component and shrinks with it, so the racer eases to
        // a stop. Y gets no force here.
        force.x = -v.x * gripDeadX * dt;
        force.z = -v.z * gripDeadZ * dt;
    }
    applyForceAndTurn(force, rotCoef);
}

void Player::updateForward(glm::vec3& force) {
    const float dt = engine::Time::deltaTime();
    const float vz = rb != nullptr ? rb->velocity().z : 0.0f;
    // With a target of 30, a speed of 28 accelerates, 30.5 gets no force and 31 gets accelBw. That
    // value is applied with its own sign, so it must be negative to brake.
    if (targetSpeed >= vz) {
        const float f = IsChangingLane() ? accelChangeLaneFactorZ : 1.0f;
        force.z = accelFw * f * dt;
    } else if (vz >= targetSpeed + 1.0f) {
        force.z = accelBw * dt;
    }
    // Within 1 unit per second above the target neither acceleration nor braking acts.
}

// ---- contacts, hits and shots ----

void Player::onCollisionEnter(const engine::Collision& collision) {
    if (GameplayData::IsTurboEnabled || GameplayData::IsImmuneEnabled) return;
    engine::GameObject* other = collision.gameObject;
    if (other == nullptr) return;
    if (!acceptContact(other)) return;
    const int layer = other->layer();
    const bool isOpponent = opponentLayer >= 0 && layer == opponentLayer;
    const bool isRamp = rampLayer >= 0 && layer == rampLayer;
    if (!isOpponent && !isRamp) return;
    if (collision.contactCount() == 0) return;

    const glm::vec3 n = collision.getContact(0).normal;
    // For a unit normal this means within 60 degrees of straight back: (0.6, 0, -0.8) is a front
    // hit, (0.9, 0, -0.44) a side hit.
    const bool frontHit = n.z < -0.5f;
    const bool leftHit = leftHitFromNormal(n);
    hit(frontHit, leftHit, contactPointFromNormal(n), &transform(), hitImpulseX, hitImpulseZ);
    if (isRamp) {
        // A ramp cancels the lane change under way. The sidestep that hit may have started waits
        // first, so it can still set newLane afterwards.
        newLane = currentLane;
        hitRampTime = GameplayData::RaceTime;
    }
}

void Player::hit(bool frontHit, bool leftHit, const glm::vec3& contactPoint, engine::Transform* myTransform,
                 float magnitudeX, float magnitudeZ) {
    // Raised for side hits too. The slowdown, shake, impulse and sidestep below need a front hit.
    EventManager::OnPlayerHit(frontHit, leftHit, contactPoint, myTransform);
    if (frontHit) {
        EventManager::OnCameraShake();
        hitOn = true;
        // Another front hit during the slowdown moves this time forward, so the slowdown lasts
        // HitDuration from the latest one.
        hitTime = GameplayData::RaceTime;
        const float side = leftHit ? -std::fabs(magnitudeX) : std::fabs(magnitudeX);
        if (rb != nullptr)
            rb->addForce(side * right - std::fabs(magnitudeZ) * fw, engine::ForceMode::Impulse);
        // The target lane is worked out now, from the lane at the moment of impact, not when the
        // routine wakes up.
        startRoutine(
            hitChangeLane(onNextLane(currentLane, leftHit ? InputAction::Right : InputAction::Left)));
    }
    // Any accepted hit in the air brings the racer down at once, side hits included. A climb is
    // not interrupted.
    if (jump) endJump(true);
}

// Waits before moving aside: one frame when the direction is static, 0.2 seconds otherwise. In the
// static "Light" type the racer keeps its lane.
engine::Routine Player::hitChangeLane(Lane* lane) {
    if (GameplayData::GameDirection == GameDirection::Static) {
        co_await engine::NextFrame{};
        if (GameplayData::GameStaticType == GameStaticType::Light) co_return;
    } else {
        co_await engine::WaitForSeconds{0.2f};
    }
    // Tested after the wait, so a lane change the player began meanwhile wins over the sidestep.
    if (lane != nullptr && !IsChangingLane()) newLane = lane;
}

void Player::ShotHitPlayerHandler(void* /*sender*/, ShotHitPlayerEventArgs& args) {
    if (GameplayData::IsTurboEnabled) return;  // immunity does not stop shots
    engine::GameObject* shot = args.Shot();
    if (!acceptContact(shot)) return;
    const glm::vec3 where = shot != nullptr ? shot->transform().position() : transform().position();
    // A shot always counts as a front hit with leftHit false, so its side impulse is toward +X.
    hit(true, false, where, &transform(), hitImpulseX, hitImpulseZ);
}

void Player::checkHitEnded() {
    // Measured in race time and polled from lateUpdate, so a hit does not end while the race is
    // paused or the racer is not running. Clearing hitOn makes the event go out once per slowdown.
    if (hitOn && GameplayData::RaceTime > hitTime + GameplayData::HitDuration) {
        hitOn = false;
        EventManager::OnPlayerHitEnded();
    }
}

// ---- slipstream ----

void Player::lateUpdate() {
    if (!GameplayData::Playing() || GameplayData::Pause() || !running) return;
    // Detection comes first, so the frame in which a hit ends still counts no slipstream.
    if (slipStreamDetected()) EventManager::OnAddCombo(1);
    checkHitEnded();
}

bool Player::raycastAhead(float distance, engine::RaycastHit& hit) const {
    const auto* physics = scene().system<engine::PhysicsWorld>();
    if (physics == nullptr || opponentLayer < 0) return false;
    // The ray starts 3 units ahead, so a distance of 20 reaches 23 units from the racer's
    // position. The layer test above also keeps the mask from shifting by -1.
    const glm::vec3 origin = transform().position() + 3.0f * fw + 0.5f * up;
    return physics->raycast(origin, fw, distance, 1u << opponentLayer, hit);
}

bool Player::slipStreamDetected() {
    if (ignoreSlipStream || hitOn) return false;
    engine::RaycastHit hit;
    if (raycastAhead(GameplayData::DistSlipsteam, hit)) {
        // An opponent counts once for as long as it is remembered. Meeting another one replaces
        // it, after which the first can count again.
        if (hit.collider == lastHitCollider) return false;
        lastHitCollider = hit.collider;
        lastHitTime = GameplayData::RaceTime;
        EventManager::OnGetItemSlipSteam(hit.transform->instanceId());
        return true;
    }
    // Time runs from the count, not from the last sighting. After a count at 10.0 a clear ray at
    // 11.5 keeps the opponent and one at 12.1 forgets it; after following it until 15, the first
    // clear ray forgets it.
    if (GameplayData::RaceTime - lastHitTime > slipstreamForgetSeconds) lastHitCollider = nullptr;
    return false;
}

// ---- tutorial ----

void Player::StartTutorialHandler(void* /*sender*/, EventArgs& /*args*/) {
    ignoreSlipStream = true;
}

void Player::EndTutorialHandler(void* /*sender*/, EventArgs& /*args*/) {
    ignoreSlipStream = false;
}

void Player::StartTutorialStepHandler(void* /*sender*/, StartTutorialStepEventArgs& args) {
    if (args.Step() != TutorialStep::SlipStream2 && args.Step() != TutorialStep::Turbo) return;
    // The combo is granted even if the ray finds nothing; only the item event needs an opponent.
    // lastHitCollider is not updated, so normal detection can count the same opponent later.
    EventManager::OnAddCombo(1);
    engine::RaycastHit hit;
    if (raycastAhead(tutorialRayLength, hit) && hit.collider != lastHitCollider)
        EventManager::OnGetItemSlipSteam(hit.transform->instanceId());
}

// ---- ramps and jumps ----

void Player::JumpRampHandler(void* /*sender*/, EventArgs& /*args*/) {
    // The climb starts in any race state, but the full combo and the immunity are given only while
    // racing.
    startLift(false);
    if (GameplayData::GameplayState == RaceState::Racing) {
        EventManager::OnAddCombo(GameplayData::MaxCombos);
        EventManager::OnEnableImmune();
    }
    EventManager::OnRampStart();
}

void Player::startLift(bool isBounce) {
    jump = false;
    lift = true;
    angleRot = 0.0f;
    bounce = isBounce;
    length = isBounce ? bounceLength : liftLength;
    height = isBounce ? bounceHeight : liftHeight;
    float vz = 0.0f;
    if (rb != nullptr) {
        glm::vec3 v = rb->velocity();
        // Sideways speed is dropped so the climb begins straight; the forward speed is kept
        // because it sets the climb rate.
        v.x = 0.0f;
        rb->setVelocity(v);
        vz = v.z;
    }
    // Rise by the height in the time the racer needs to drive the slope's length. A racer that
    // reaches a ramp standing still climbs at once rather than never.
    const float slope = std::sqrt(height * height + length * length);
    // A ramp of height 2 and length 6 has a slope of about 6.32; at 20 units per second that takes
    // 0.316 seconds, so the racer rises at about 6.3 units per second.
    liftSpeedY = vz > 1e-3f ? height / (slope / vz) : height / engine::Time::fixedDeltaTime();
}

void Player::updateLift() {
    transform().translate(up * (liftSpeedY * engine::Time::deltaTime()), engine::Space::Self);
    updateRampRotation(bounce ? bounceRot : liftRot);
    // The height is compared with world Y, which relies on the road lying at Y 0, where endJump
    // puts the racer back.
    if (transform().position().y >= height) startJump();
}

void Player::startJump() {
    jump = true;
    lift = false;
    // A bounce is too low to hide the shadow and raises no jump start, so listeners hear of the
    // ramp jump only.
    if (!bounce) {
        setShadowActive(false);
        EventManager::OnJumpStart();
    }
    parabDir = zero;
    // The parabola is entered part-way: at 0 the upward rate would be 0, while at 0.8 a ramp jump
    // with the default values starts at about 11 units per second.
    tParab = 0.8f;
}

void Player::updateJump() {
    const float dt = engine::Time::deltaTime();
    const float s = bounce ? bounceSpeed : jumpSpeed;
    const float a = bounce ? bounceParabAngle : jumpParabAngle;
    // parabDir is a rate, scaled by dt when applied. With the defaults a ramp jump turns downward
    // once tParab passes about 3.6, roughly 0.56 seconds after take-off, and v0z of 0 adds no
    // forward motion.
    parabDir.z = v0z * std::cos(a) * tParab;
    parabDir.y = v0y * std::sin(a) * tParab - 0.5f * g * tParab * tParab;
    tParab += dt * s;
    transform().translate(parabDir * dt, engine::Space::Self);
    updateRampRotation(jumpRot + tParab);
    if (transform().position().y <= 0.0f) endJump(false);
}

void Player::endJump(bool forceEnd) {
    jump = false;
    glm::vec3 p = transform().position();
    // The last step usually ends below the road, so Y is set to exactly 0.
    p.y = 0.0f;
    transform().setPosition(p);
    if (bounce || forceEnd) {
        rotateToTarget(levelTurnSpeed, lookRotation(fw));
        // Only vehicles tilt, and their shadow returns when the model is level again; the other
        // categories would otherwise stay without a shadow after a hit in the air.
        if (!isVehicle()) setShadowActive(true);
    } else {
        setShadowActive(true);
        // A vehicle lands twice: this starts a small climb and jump whose end takes the branch
        // above and levels the model. OnJumpEnd below is therefore raised for the landing and
        // again for the bounce.
        if (isVehicle()) startLift(true);
        EventManager::OnPlayerFall();
        EventManager::OnCameraShake();
        EventManager::OnRampEnd();
    }
    EventManager::OnJumpEnd();
}

void Player::updateRampRotation(float rate) {
    if (!isVehicle()) return;
    if (modelRoot != nullptr) modelRoot->setLocalRotation(lookRotation(glm::vec3(0.0f, angleRot, 1.0f)));
    angleRot += engine::Time::deltaTime() * rate;
    // The pitch is the Y of a look direction with Z 1, so 1 is 45 degrees up and -0.3 about 17
    // degrees down. A bounce never goes below level.
    angleRot = bounce ? std::clamp(angleRot, 0.0f, 1.0f) : std::clamp(angleRot, -0.3f, 1.0f);
}

void Player::rotateToTarget(float speed, const glm::quat& target) {
    if (!isVehicle()) return;
    rotationSpeed = speed;
    rotationTarget = target;
    rotate = true;
}

void Player::updateRotation() {
    if (!isVehicle() || modelRoot == nullptr) {
        rotate = false;
        return;
    }
    // The clamp keeps a long step from overshooting. At speed 20 a step of 0.02 seconds gives 0.4,
    // leaving 60 percent of the angle.
    const float t = std::clamp(engine::Time::deltaTime() * rotationSpeed, 0.0f, 1.0f);
    const glm::quat turned = glm::slerp(modelRoot->localRotation(), rotationTarget, t);
    modelRoot->setLocalRotation(turned);
    // A quaternion and its negative are the same rotation, hence the absolute value; the upper
    // limit keeps rounding from pushing acos out of its domain. The dot product gives the half
    // angle: 0.9998 is about 2.3 degrees, 0.9999 about 1.6.
    const float cosHalf = std::min(1.0f, std::fabs(glm::dot(turned, glm::normalize(rotationTarget))));
    const float angleDegrees = glm::degrees(2.0f * std::acos(cosHalf));
    // Turning by a fraction of the rest only creeps toward the target, so the last 2 degrees are
    // closed in one go.
    if (angleDegrees < 2.0f) {
        rotate = false;
        modelRoot->setLocalRotation(rotationTarget);
        setShadowActive(true);
    }
}

void Player::setShadowActive(bool active) {
    if (shadow != nullptr) shadow->setActive(active);
}

// The racer base: lane queries, the lateral part of the force model, the box's contact points
// and the hard-pause freeze shared by the player's racer and the traffic.
#include "game/racers/Character.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameplayData.h"
#include "game/events/EventManager.h"

// The question travels as an event and the answer comes back in the same argument object:
// LaneManager::nextLaneHandler writes the new lane there before this method reads it.
Lane* Character::onNextLane(Lane* current, InputAction action) {
    auto answer = EventManager::OnNextLane(current, action);
    return answer ? answer->NewLane() : nullptr;
}

// The transform holds the pose the last step wrote back, and any placement by hand since.
float Character::bodyX() const {
    return transform().position().x;
}

// The strict comparison settles ties: at x = 1.75 the lanes at 0 and 3.5 are equally far, and the
// one at 0 is kept because it was met first.
Lane* Character::closestLane() const {
    const float x = bodyX();
    Lane* best = nullptr;
    float bestDistance = 0.0f;
    for (Lane* lane : Lane::All()) {
        const float distance = std::fabs(lane->Pos() - x);
        if (best == nullptr || distance < bestDistance) {
            best = lane;
            bestDistance = distance;
        }
    }
    return best;
}

void Character::changeLane(Lane* lane) {
    if (!IsChangingLane()) {
        newLane = lane;
        return;
    }
    // During a change only an order given near the current target retargets the racer.
    const float d = newLane->Pos() - bodyX();
    // With the target at 3.5 and deltaNearLane 0.5, an order given at x = 3.1 is taken and one
    // given at x = 2.0 is dropped. A dropped order is not remembered.
    if ((d >= 0.0f && d <= deltaNearLane) || (d <= 0.0f && d >= -deltaNearLane)) newLane = lane;
}

bool Character::isChangingToLeft() const {
    return IsChangingLane() && currentLane != nullptr && newLane != nullptr &&
           newLane->Pos() < currentLane->Pos();
}

bool Character::isChangingToRight() const {
    return IsChangingLane() && currentLane != nullptr && newLane != nullptr &&
           newLane->Pos() > currentLane->Pos();
}

bool Character::isOnLane(const Lane* lane) const {
    return lane != nullptr && std::fabs(lane->Pos() - bodyX()) < deltaOnLane;
}

// Lane centres lie 3.5 apart and deltaOnLane is 0.2 by default, so at most one lane matches.
// Between lanes the old value stays, which keeps IsChangingLane true until the target is reached.
void Character::updateCurrentLane() {
    for (Lane* lane : Lane::All()) {
        if (isOnLane(lane)) {
            currentLane = lane;
            return;
        }
    }
}

void Character::updateLane(glm::vec3& force) {
    if (newLane == nullptr) return;
    const float dt = engine::Time::deltaTime();
    const float d = newLane->Pos() - bodyX();
    // Arrival: making both lanes equal is what ends the change for IsChangingLane and everything
    // that asks it.
    if (std::fabs(d) < deltaOnLane) {
        currentLane = newLane;
        force.x = 0.0f;
    } else {
        // For a target at 3.5, x = 0 gives d = 3.5 and the strong acceleration, x = 3.1 gives 0.4
        // and the gentle one, and x = 3.4 gives 0.1, which counts as arrived. Each value is
        // multiplied by dt because the force is applied as a velocity change.
        if (d > deltaNearLane)
            force.x = accelChangeLaneX * dt;
        else if (d < -deltaNearLane)
            force.x = -accelChangeLaneX * dt;
        else if (d > deltaOnLane)
            force.x = accelChangeLaneEndX * dt;
        else
            force.x = -accelChangeLaneEndX * dt;
        // A change across several lanes passes over those between, and currentLane follows them on
        // the way.
        updateCurrentLane();
    }
    // The damping also acts on the lane itself, where it uses up the sideways speed left from the
    // change. With grip 16 and a step of 0.02 s it takes 0.32 of vx per step.
    const float vx = rb != nullptr ? rb->velocity().x : 0.0f;
    force.x -= vx * gripLane * dt;
}

glm::vec3 Character::GetFrontPos() const {
    if (myCollider == nullptr) return transform().position();
    const engine::Bounds b = myCollider->bounds();
    return b.center + glm::vec3(0.0f, 0.0f, b.extents.z);
}

glm::vec3 Character::GetBackPos() const {
    if (myCollider == nullptr) return transform().position();
    const engine::Bounds b = myCollider->bounds();
    return b.center - glm::vec3(0.0f, 0.0f, b.extents.z);
}

glm::vec3 Character::GetLeftPos() const {
    if (myCollider == nullptr) return transform().position();
    const engine::Bounds b = myCollider->bounds();
    return b.center - glm::vec3(b.extents.x, 0.0f, 0.0f);
}

glm::vec3 Character::GetRightPos() const {
    if (myCollider == nullptr) return transform().position();
    const engine::Bounds b = myCollider->bounds();
    return b.center + glm::vec3(b.extents.x, 0.0f, 0.0f);
}

glm::vec3 Character::GetCenterPos() const {
    return myCollider != nullptr ? myCollider->bounds().center : transform().position();
}

namespace {

// Searches depth first: a child's whole subtree is looked through before its next sibling, and the
// root itself can be the answer.
engine::GameObject* findTagged(engine::Transform& root, const std::string& tag) {
    if (root.gameObject().compareTag(tag)) return &root.gameObject();
    for (engine::Transform* child : root.children())
        if (engine::GameObject* found = findTagged(*child, tag)) return found;
    return nullptr;
}

}  // namespace

engine::GameObject* Character::getShadow() const {
    return findTagged(transform(), "Shadow");
}

bool Character::leftHitFromNormal(const glm::vec3& normal) const {
    if (normal.x >= -0.1f && normal.x <= 0.1f) {
        if (currentLane == Lane::Left()) return true;
        if (currentLane == Lane::Right()) return false;
        // The upper bound is exclusive, so the draw is 0 or 1.
        return engine::Random::range(0, 2) == 0;
    }
    return normal.x > 0.0f;
}

glm::vec3 Character::contactPointFromNormal(const glm::vec3& normal) const {
    // A normal of (0.8, 0, 0.6) gives the left point. When |x| and |z| are equal the Z side
    // decides, and a purely vertical normal falls through to the zero vector.
    if (std::fabs(normal.x) > std::fabs(normal.z)) return normal.x > 0.0f ? GetLeftPos() : GetRightPos();
    if (normal.z > 0.0f) return GetBackPos();
    if (normal.z < 0.0f) return GetFrontPos();
    return glm::vec3(0.0f);
}

bool Character::acceptContact(engine::GameObject* other) {
    const float now = GameplayData::RaceTime;
    // A refused contact leaves the stored time alone, so steady touching cannot stretch the
    // window: with 0.1 s, contacts at 1.00, 1.06 and 1.12 are accepted, refused and accepted.
    if (now - lastCollisionTime <= timeIgnoreCollisionRepeated && other == lastCollisionObj) return false;
    lastCollisionTime = now;
    lastCollisionObj = other;
    return true;
}

void Character::saveVelocities() {
    if (rb == nullptr) return;
    pauseVelocity = rb->velocity();
    pauseAngularVelocity = rb->angularVelocity();
}

void Character::freezeBody() {
    if (rb == nullptr) return;
    // The velocities must be read while the body still moves freely. restoreBody goes the other
    // way round: first dynamic again, then the saved velocities.
    saveVelocities();
    rb->setIsKinematic(true);
}

void Character::restoreBody() {
    if (rb == nullptr) return;
    rb->setIsKinematic(false);
    rb->setVelocity(pauseVelocity);
    rb->setAngularVelocity(pauseAngularVelocity);
}

void Character::PauseHandler(void* /*sender*/, PauseEventArgs& args) {
    if (!args.SmoothPause()) {
        freezeBody();
        return;
    }
    startRoutine(smoothPauseRoutine());
}

// This routine only watches the speed. The braking itself comes from smoothPauseForce, which
// updateKinematics applies while smoothingPause is set.
engine::Routine Character::smoothPauseRoutine() {
    // Saved before the braking starts, so that a resume gives back the full driving speed and not
    // the remainder.
    saveVelocities();
    smoothingPause = true;
    for (;;) {
        // ResumeHandler clears the flag. Leaving here without freezing keeps the routine from
        // stopping a body that has just been released.
        if (!smoothingPause) co_return;  // resumed meanwhile
        // A racer that is not running gets no braking to wait for, so it is frozen at once.
        if (running && rb != nullptr && glm::length(rb->velocity()) > 0.1f) {
            co_await engine::NextFrame{};
            continue;
        }
        break;
    }
    smoothingPause = false;
    if (rb != nullptr) rb->setIsKinematic(true);
}

void Character::ResumeHandler(void* /*sender*/, EventArgs& /*args*/) {
    smoothingPause = false;
    restoreBody();
}

glm::vec3 Character::smoothPauseForce(const glm::vec3& v, float dt) const {
    // At v.z = 100, grip 4 and dt 0.02 the speed falls by 8 in one step. The vertical speed is
    // left alone.
    return {-v.x * gripPauseX * dt, 0.0f, -v.z * gripPauseZ * dt};
}

glm::quat Character::lookRotation(const glm::vec3& direction, const glm::vec3& up) {
    // Normalizing a vector of almost no length would divide by nearly zero, so such a direction
    // gives the identity rotation.
    if (glm::length(direction) < 1e-6f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    // The left-handed form keeps +Z on the direction and +X on the right, as our axes are.
    return glm::quatLookAtLH(glm::normalize(direction), up);
}

void Character::findParts() {
    rb = getComponent<engine::Rigidbody>();
    myCollider = getComponent<engine::BoxCollider>();
    modelRoot = transform().find("Model");
    shadow = getShadow();
}

void Character::applyForceAndTurn(const glm::vec3& force, float turnFactor) {
    if (rb == nullptr) return;
    rb->addForce(force, engine::ForceMode::VelocityChange);
    const glm::vec3 v = rb->velocity();
    // The fixed 1 along Z keeps the turn small: v.x = 20 with a factor of 0.005 looks along (0.1,
    // 0, 1), about 6 degrees to the side.
    rb->moveRotation(lookRotation(glm::vec3(v.x * turnFactor, 0.0f, 1.0f)));
}

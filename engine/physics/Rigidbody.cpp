// Rigidbody: Unity-like body settings on top of a Bullet rigid body. Drag is our own rate
// (v *= 1 / (1 + drag * dt) each step), so Bullet's damping stays at 0.
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {
// A placement farther than this in one step is a jump (a pooled object put into play, say):
// drawing snaps to it instead of sliding there.
constexpr float snapDistance = 5.0f;
}  // namespace

Rigidbody::Rigidbody() = default;

// Colliders keep a raw pointer back to this object, so it is cleared before the memory goes. The
// world lists bodies by raw pointer too, so the body leaves it before the unique_ptr frees it.
// Without awake there is no body and nothing to remove.
Rigidbody::~Rigidbody() {
    for (Collider* c : colliders) {
        c->boundBody = nullptr;
        c->bound = false;
    }
    if (body && body->inWorld() && world) world->removeBody(*body);
}

// The order matters: applyMassAndFlags reads the world's gravity and writes to the body, so both
// must exist first. The body only enters the simulation in onEnable.
void Rigidbody::awake() {
    world = &scene().getOrAddSystem<PhysicsWorld>();
    body = std::make_unique<PhysicsBody>(this, nullptr);
    applyMassAndFlags();
    body->placeFromTransform();
    resetInterpolation();
}

bool Rigidbody::inWorld() const {
    return body && body->inWorld();
}

void Rigidbody::onEnable() {
    // Colliders that came up before this body (or while it was away) stand alone: take them in.
    scratch.clear();
    gameObject().getComponentsInChildren<Collider>(scratch);
    // Triggers are matched through reportRigidbody and solid colliders through boundBody. One
    // already tied to this body is left alone; any other drops its old binding before it takes the
    // new one.
    for (Collider* c : scratch) {
        if (!c->isActiveAndEnabled() || c->attachedRigidbody() != this) continue;
        if (c->isTrigger()) {
            if (c->reportRigidbody != this) {
                c->unbind();
                c->bind();
            }
        } else if (c->boundBody != this) {
            c->unbind();
            c->bind();
        }
    }
    // The body is still outside the world here, so attachCollider has only listed colliders
    // without rebuilding. This one call builds the compound for all of them.
    rebuildShape();
    body->placeFromTransform();
    world->addBody(*body);
    // Both ends of the interpolation take the new pose, or drawing would slide in from wherever
    // the body was before it was disabled.
    resetInterpolation();
}

void Rigidbody::onDisable() {
    if (inWorld()) world->removeBody(*body);
    // Velocities and a waiting kinematic move are dropped, so a later enable starts at rest.
    body->rigid.setLinearVelocity(btVector3(0, 0, 0));
    body->rigid.setAngularVelocity(btVector3(0, 0, 0));
    moveTargetPending = false;
    // Colliders still in play stand alone from the next step on.
    for (Collider* c : colliders) {
        c->boundBody = nullptr;
        c->bound = false;
        if (c->isActiveAndEnabled()) world->queueRebind(*c);
    }
    colliders.clear();
    btCompoundShape& shape = *body->compound;
    // Children are taken from the end because Bullet fills a removed slot with the last child. The
    // compound does not own the boxes, so they stay with their colliders.
    while (shape.getNumChildShapes() > 0)
        shape.removeChildShapeByIndex(shape.getNumChildShapes() - 1);
    scratch.clear();
    gameObject().getComponentsInChildren<Collider>(scratch, true);
    // This second pass finds colliders tied to the body through reportRigidbody, which the list
    // above need not hold.
    for (Collider* c : scratch) {
        if (c->reportRigidbody != this) continue;
        c->unbind();
        if (c->isActiveAndEnabled()) world->queueRebind(*c);
    }
}

// Attaching twice keeps one list entry, so a box is not added to the compound or counted in the
// centre of mass twice. Outside the world only the list changes, and onEnable builds the shape
// later.
void Rigidbody::attachCollider(Collider& collider) {
    collider.boundBody = this;
    if (std::find(colliders.begin(), colliders.end(), &collider) == colliders.end())
        colliders.push_back(&collider);
    if (inWorld()) rebuildShape();
}

void Rigidbody::detachCollider(Collider& collider) {
    colliders.erase(std::remove(colliders.begin(), colliders.end(), &collider), colliders.end());
    // While the whole object is being switched off the body leaves the world anyway.
    if (inWorld() && isActiveAndEnabled()) rebuildShape();
}

// Rebuilds the compound from the collider list in two passes: the first finds the centre of mass,
// the second places each box relative to it, because Bullet puts a body's origin at its centre of
// mass. The body is out of the world meanwhile, so Bullet never steps a half-built shape.
void Rigidbody::rebuildShape() {
    const bool wasInWorld = inWorld();
    if (wasInWorld) world->removeBody(*body);
    btCompoundShape& shape = *body->compound;
    while (shape.getNumChildShapes() > 0)
        shape.removeChildShapeByIndex(shape.getNumChildShapes() - 1);

    const Transform& own = transform();
    const glm::vec3 pivot = own.position();
    // For a unit quaternion the conjugate is the inverse. Only position and rotation are undone,
    // not scale, so the offsets below stay in world units.
    const glm::quat toLocal = glm::conjugate(own.rotation());
    // The centre of mass is the volume-weighted middle of the boxes, as a solid body would have it.
    glm::vec3 weighted(0.0f);
    float volume = 0.0f;
    minHalfExtent = std::numeric_limits<float>::max();
    for (Collider* c : colliders) {
        const Transform& t = c->transform();
        const glm::vec3 scale = glm::abs(t.lossyScale());
        c->updateShapeScale(scale);
        const glm::vec3 half = c->shapeHalfExtents() * scale;
        // Full box volume from half sizes, hence the 8. The floor gives a box with a zero side a
        // tiny weight, so a body made only of flat boxes still has a volume to divide by.
        const float v = std::max(8.0f * half.x * half.y * half.z, 1e-9f);
        weighted += toLocal * (t.transformPoint(c->shapeCenter()) - pivot) * v;
        volume += v;
        minHalfExtent = std::min({minHalfExtent, half.x, half.y, half.z});
    }
    // Replaces the starting maximum with 0, which substepsWanted takes as nothing to sweep.
    if (colliders.empty()) minHalfExtent = 0.0f;
    // For example, volumes 1 and 2 centred at x = 0 and x = 3 give (0 * 1 + 3 * 2) / 3 = 2, so the
    // second pass puts the boxes at x = -2 and x = 1.
    const glm::vec3 com = volume > 0.0f ? weighted / volume : glm::vec3(0.0f);
    for (Collider* c : colliders) {
        const Transform& t = c->transform();
        const glm::vec3 local = toLocal * (t.transformPoint(c->shapeCenter()) - pivot) - com;
        const btTransform child(toBt(toLocal * t.rotation()), toBt(local));
        shape.addChildShape(child, c->box.get());
    }
    // Removing children does not shrink Bullet's cached bounds, and the compound's inertia is
    // computed from those bounds, so they are refreshed before applyMassAndFlags.
    shape.recalculateLocalAabb();
    body->comOffset = com;
    applyMassAndFlags();
    body->placeFromTransform();
    if (wasInWorld) world->addBody(*body);
}

void Rigidbody::applyMassAndFlags() {
    btRigidBody& r = body->rigid;
    int flags = r.getCollisionFlags();
    if (kinematic) {
        // Mass 0 makes Bullet treat the body as immovable, and setMassProps raises its static flag
        // as well. The flags written back below were read before this call, so that change does
        // not carry over.
        r.setMassProps(0.0f, btVector3(0, 0, 0));
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    } else {
        btVector3 inertia(0, 0, 0);
        // An empty compound has no meaningful bounds to compute inertia from. Zero inertia is
        // stored as zero inverse inertia, so such a body does not turn under torque.
        if (body->compound->getNumChildShapes() > 0) body->compound->calculateLocalInertia(bodyMass, inertia);
        r.setMassProps(bodyMass, inertia);
        flags &= ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    }
    r.setCollisionFlags(flags);
    // The world-space inverse inertia is cached separately and would otherwise still reflect the
    // old mass and shape.
    r.updateInertiaTensor();
    if (gravityOn && !kinematic) {
        r.setFlags(r.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        r.setGravity(toBt(world->gravity()));
    } else {
        // Without this flag Bullet gives the body the world's gravity again whenever it is added
        // to the world, undoing the zero set here.
        r.setFlags(r.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        r.setGravity(btVector3(0, 0, 0));
    }
    r.setActivationState(DISABLE_DEACTIVATION);
    applyConstraints();
}

// Each factor is 0 on a frozen axis and 1 on a free one. Bullet scales its impulses by them, and
// the current velocities are masked at once: with FreezePositionY, (3, -2, 1) becomes (3, 0, 1).
void Rigidbody::applyConstraints() {
    auto keep = [this](uint32_t flag) { return (frozen & flag) ? 0.0f : 1.0f; };
    body->rigid.setLinearFactor(btVector3(keep(RigidbodyConstraints::FreezePositionX),
                                          keep(RigidbodyConstraints::FreezePositionY),
                                          keep(RigidbodyConstraints::FreezePositionZ)));
    body->rigid.setAngularFactor(btVector3(keep(RigidbodyConstraints::FreezeRotationX),
                                           keep(RigidbodyConstraints::FreezeRotationY),
                                           keep(RigidbodyConstraints::FreezeRotationZ)));
    body->rigid.setLinearVelocity(toBt(maskLinear(toGlm(body->rigid.getLinearVelocity()))));
    body->rigid.setAngularVelocity(toBt(maskAngular(toGlm(body->rigid.getAngularVelocity()))));
}

glm::vec3 Rigidbody::maskLinear(const glm::vec3& v) const {
    return v * toGlm(body->rigid.getLinearFactor());
}

glm::vec3 Rigidbody::maskAngular(const glm::vec3& v) const {
    return v * toGlm(body->rigid.getAngularFactor());
}

glm::vec3 Rigidbody::velocity() const {
    return toGlm(body->rigid.getLinearVelocity());
}

void Rigidbody::setVelocity(const glm::vec3& value) {
    if (kinematic) return;
    body->rigid.setLinearVelocity(toBt(maskLinear(value)));
}

glm::vec3 Rigidbody::angularVelocity() const {
    return toGlm(body->rigid.getAngularVelocity());
}

void Rigidbody::setAngularVelocity(const glm::vec3& value) {
    if (kinematic) return;
    body->rigid.setAngularVelocity(toBt(maskAngular(value)));
}

void Rigidbody::setMass(float value) {
    // Written as a negated comparison so that NaN is refused along with zero and negative values.
    if (!(value > 0.0f)) {
        log().error("Rigidbody on \"{}\": mass {} must be above 0; kept {}", gameObject().name(), value,
                    bodyMass);
        return;
    }
    bodyMass = value;
    applyMassAndFlags();
}

void Rigidbody::setDrag(float value) {
    // Negative values and NaN both end up as 0, which keeps the divisor in prepareStep at 1 or
    // more.
    linearDrag = std::max(0.0f, value);
}

void Rigidbody::setAngularDrag(float value) {
    rotationDrag = std::max(0.0f, value);
}

void Rigidbody::setUseGravity(bool value) {
    if (gravityOn == value) return;
    gravityOn = value;
    applyMassAndFlags();
}

void Rigidbody::setIsKinematic(bool value) {
    if (kinematic == value) return;
    // Bullet keeps a body's kind in its broadphase pairs: take it out and put it back.
    const bool wasInWorld = inWorld();
    if (wasInWorld) world->removeBody(*body);
    kinematic = value;
    moveTargetPending = false;
    applyMassAndFlags();
    // Bullet derives a velocity for kinematic bodies from their movement; clearing it keeps a body
    // that turns dynamic from flying off with it.
    body->rigid.setLinearVelocity(btVector3(0, 0, 0));
    body->rigid.setAngularVelocity(btVector3(0, 0, 0));
    if (wasInWorld) {
        body->placeFromTransform();
        world->addBody(*body);
    }
}

void Rigidbody::setConstraints(uint32_t flags) {
    frozen = flags & RigidbodyConstraints::FreezeAll;
    applyConstraints();
}

void Rigidbody::setCollisionDetectionMode(CollisionDetectionMode mode) {
    detection = mode;
}

// Every mode becomes an immediate change of linear velocity, so velocity() shows it at once and no
// spin results. With mass 2 and a step of 0.02, a Force of 10 adds 10 * 0.02 / 2 = 0.1. Going
// through setVelocity keeps frozen axes at zero.
void Rigidbody::addForce(const glm::vec3& force, ForceMode mode) {
    if (kinematic) return;
    glm::vec3 change(0.0f);
    switch (mode) {
        case ForceMode::Force:
            change = force * (Time::fixedDeltaTime() / bodyMass);
            break;
        case ForceMode::Acceleration:
            change = force * Time::fixedDeltaTime();
            break;
        case ForceMode::Impulse:
            change = force / bodyMass;
            break;
        case ForceMode::VelocityChange:
            change = force;
            break;
    }
    setVelocity(velocity() + change);
}

void Rigidbody::addExplosionForce(float force, const glm::vec3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (kinematic) return;
    const glm::vec3 centre = worldCenterOfMass();
    const float distance = glm::length(centre - position);
    if (radius > 0.0f && distance > radius) return;
    // Strength uses the distance to the real centre, not the lowered one: force 100 with radius 10
    // at distance 4 gives 60.
    const float strength = radius > 0.0f ? force * (1.0f - distance / radius) : force;
    // Lowering the centre tilts the push upward, so wrecks are thrown into the air.
    const glm::vec3 away = centre - (position - glm::vec3(0.0f, upwardsModifier, 0.0f));
    const float length = glm::length(away);
    // With no usable direction, when the two points coincide, the push goes straight up instead of
    // dividing by zero.
    const glm::vec3 direction = length > 1e-6f ? away / length : glm::vec3(0.0f, 1.0f, 0.0f);
    addForce(direction * strength, mode);
}

void Rigidbody::movePosition(const glm::vec3& target) {
    if (kinematic) {
        // The first move since the last step fills in the other half of the target with the
        // current rotation. movePosition and moveRotation can thus be combined in either order,
        // and a later call replaces only its own half.
        if (!moveTargetPending) moveTargetRotation = rotation();
        moveTargetPosition = target;
        moveTargetPending = true;
        return;
    }
    transform().setPosition(target);
}

void Rigidbody::moveRotation(const glm::quat& target) {
    if (kinematic) {
        if (!moveTargetPending) moveTargetPosition = position();
        moveTargetRotation = glm::normalize(target);
        moveTargetPending = true;
        return;
    }
    transform().setRotation(target);
}

void Rigidbody::wakeUp() {
    body->rigid.activate(true);
}

// Differing stamps mean the transform changed after the body last matched it, so the transform
// holds the newer pose.
glm::vec3 Rigidbody::position() const {
    // Placed by hand since the last step: the body goes there before the next one.
    if (transform().changeStamp() != body->stamp) return transform().position();
    return body->pivot();
}

glm::quat Rigidbody::rotation() const {
    if (transform().changeStamp() != body->stamp) return transform().rotation();
    return body->rotation();
}

glm::vec3 Rigidbody::worldCenterOfMass() const {
    return position() + rotation() * body->comOffset;
}

// Runs one step behind the simulation: from x = 0 to x = 1 with a fraction of 0.25 it gives 0.25.
// A body placed by hand is drawn at its transform without blending.
glm::vec3 Rigidbody::interpolatedPosition() const {
    if (transform().changeStamp() != body->stamp) return transform().position();
    return glm::mix(previousPosition, currentPosition, scene().fixedStepAlpha());
}

glm::quat Rigidbody::interpolatedRotation() const {
    if (transform().changeStamp() != body->stamp) return transform().rotation();
    return glm::slerp(previousRotation, currentRotation, scene().fixedStepAlpha());
}

void Rigidbody::resetInterpolation() {
    const glm::quat rot = body->rotation();
    previousPosition = currentPosition = body->pivotFor(rot);
    previousRotation = currentRotation = rot;
}

void Rigidbody::prepareStep(float dt, bool teleported) {
    btRigidBody& r = body->rigid;
    previousPosition = currentPosition;
    previousRotation = currentRotation;
    if (teleported || kinematic) {
        const glm::quat rot = body->rotation();
        const glm::vec3 pos = body->pivotFor(rot);
        // currentPosition still holds the end of the last step here. A placement from x = 0 to x =
        // 12 exceeds the limit and snaps, while one to x = 3 is blended. Only distance counts, so
        // a turn on the spot never snaps.
        if (teleported && glm::length(pos - currentPosition) > snapDistance) {
            previousPosition = pos;
            previousRotation = rot;
        }
        if (kinematic) {
            // advanceKinematicMove blends from this pose in every substep, so it has to be
            // recorded before the first one.
            moveStartPosition = pos;
            moveStartRotation = rot;
            body->velocityBeforeStep = glm::vec3(0.0f);
            return;
        }
    }
    glm::vec3 v = toGlm(r.getLinearVelocity());
    glm::vec3 w = toGlm(r.getAngularVelocity());
    // Dividing instead of subtracting means even a huge drag cannot reverse the motion. Drag 0.5
    // with a step of 0.02 scales by 1 / 1.01, about 0.99.
    if (linearDrag > 0.0f) v *= 1.0f / (1.0f + linearDrag * dt);
    if (rotationDrag > 0.0f) w *= 1.0f / (1.0f + rotationDrag * dt);
    v = maskLinear(v);
    r.setLinearVelocity(toBt(v));
    r.setAngularVelocity(toBt(maskAngular(w)));
    // Taken after drag and masking but before the world steps, so it holds the speed a body had
    // before contacts changed it.
    body->velocityBeforeStep = v;
}

int Rigidbody::substepsWanted(float dt) const {
    if (kinematic || detection != CollisionDetectionMode::Continuous || minHalfExtent <= 0.0f) return 1;
    const float allowed = std::min(minHalfExtent, 0.5f);
    return static_cast<int>(std::ceil(glm::length(velocity()) * dt / allowed));
}

void Rigidbody::advanceKinematicMove(float fraction) {
    if (!kinematic || !moveTargetPending) return;
    // Only the world pose moves: Bullet derives the body's velocity from the previous pose, so
    // what it meets on the way is pushed.
    const glm::vec3 p = glm::mix(moveStartPosition, moveTargetPosition, fraction);
    const glm::quat q = glm::slerp(moveStartRotation, moveTargetRotation, fraction);
    // Bullet's transform sits at the centre of mass, so the pivot is shifted by the rotated
    // offset.
    body->rigid.setWorldTransform(btTransform(toBt(q), toBt(p + q * body->comOffset)));
}

void Rigidbody::finishStep() {
    const glm::quat rot = body->rotation();
    const glm::vec3 pos = body->pivotFor(rot);
    // A kinematic body without a waiting move has nothing new to write, so its transform is left
    // untouched. The pending flag is cleared only after this test.
    if (!kinematic || moveTargetPending) transform().setPositionAndRotation(pos, rot);
    moveTargetPending = false;
    // Read after the write above; an earlier stamp would make the body's own write look like a
    // placement by hand.
    body->stamp = transform().changeStamp();
    currentPosition = pos;
    currentRotation = rot;
}

}  // namespace engine

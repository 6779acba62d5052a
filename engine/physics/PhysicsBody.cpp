// Placement of a Bullet body from its object's transform, and the pairing rule.
#include "engine/physics/PhysicsBody.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

PhysicsBody::PhysicsBody(Rigidbody* owner, Collider* lone)
    : rigid(btRigidBody::btRigidBodyConstructionInfo(0.0f, nullptr, nullptr)),
      rigidbody(owner),
      collider(lone) {
    // PhysicsBody::of() reads this back from Bullet's callbacks and manifolds, so the object must
    // keep its address while Bullet knows the body.
    rigid.setUserPointer(this);
    rigid.setActivationState(DISABLE_DEACTIVATION);
    rigid.setDamping(0.0f, 0.0f);
    if (rigidbody) {
        compound = std::make_unique<btCompoundShape>(false, 0);
        rigid.setCollisionShape(compound.get());
        reportRigidbody = rigidbody;
    } else {
        rigid.setCollisionFlags(rigid.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    }
}

bool PhysicsBody::shouldPair(const PhysicsBody& a, const PhysicsBody& b) {
    // The null test matters: two lone colliders both report to null and must not count as one
    // body. A trigger has its own Bullet body, so this also keeps it from meeting its Rigidbody's
    // compound.
    if (a.reportRigidbody && a.reportRigidbody == b.reportRigidbody) return false;
    if (a.isDynamic() || b.isDynamic()) return true;
    // Two bodies that nothing moves by force: only a trigger meeting a Rigidbody (kinematic) counts.
    return (a.trigger || b.trigger) && (a.reportRigidbody || b.reportRigidbody);
}

GameObject& PhysicsBody::driver() const {
    return rigidbody ? rigidbody->gameObject() : collider->gameObject();
}

Collider* PhysicsBody::colliderAt(int childIndex) const {
    if (collider) return collider;
    const auto& list = rigidbody->colliders;
    if (childIndex >= 0 && static_cast<size_t>(childIndex) < list.size())
        return list[static_cast<size_t>(childIndex)];
    // Without a usable child index, such as -1, the answer is clear only for a single collider.
    // With several the result is null, and callers drop the contact or hit.
    return list.size() == 1 ? list.front() : nullptr;
}

void PhysicsBody::placeFromTransform() {
    Transform& t = driver().transform();
    const glm::quat rot = t.rotation();
    glm::vec3 origin;
    if (rigidbody) {
        origin = t.position() + rot * comOffset;
    } else {
        // A mirrored object has negative scale, but box sizes must stay positive.
        const glm::vec3 scale = glm::abs(t.lossyScale());
        if (scale != lastScale) {
            collider->updateShapeScale(scale);
            lastScale = scale;
        }
        origin = t.transformPoint(localCenter);
    }
    btTransform pose(toBt(rot), toBt(origin));
    rigid.setWorldTransform(pose);
    // Bullet derives a kinematic body's velocity from the gap between these two poses, so setting
    // both keeps a jump from counting as motion.
    rigid.setInterpolationWorldTransform(pose);
    // syncBeforeStep compares this stamp; leaving it old would place the body again on every step
    // as a teleport.
    stamp = t.changeStamp();
}

glm::vec3 PhysicsBody::pivot() const {
    return pivotFor(rotation());
}

glm::vec3 PhysicsBody::pivotFor(const glm::quat& rotationNow) const {
    // Undoes the offset added in placeFromTransform, so rotationNow must be the body's current
    // rotation.
    return toGlm(rigid.getWorldTransform().getOrigin()) - rotationNow * comOffset;
}

glm::quat PhysicsBody::rotation() const {
    return toGlm(rigid.getWorldTransform().getRotation());
}

}  // namespace engine

// Internal to engine/physics (it includes Bullet): one Bullet rigid body and what the world keeps
// about it. A Rigidbody owns one holding the compound of its colliders; a collider without a
// Rigidbody, and every trigger, owns one that follows its transform as a kinematic body.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

class PhysicsBody {
public:
    // Exactly one of the two owners is given.
    PhysicsBody(Rigidbody* rigidbody, Collider* collider);
    PhysicsBody(const PhysicsBody&) = delete;
    PhysicsBody& operator=(const PhysicsBody&) = delete;

    static PhysicsBody* of(const btCollisionObject* object) {
        return object ? static_cast<PhysicsBody*>(object->getUserPointer()) : nullptr;
    }
    // Whether the broadphase should pair these two (their layers already agree): contacts need a
    // dynamic body, triggers need a Rigidbody on one side, and a body never meets itself.
    static bool shouldPair(const PhysicsBody& a, const PhysicsBody& b);

    bool inWorld() const { return worldIndex >= 0; }
    bool isDynamic() const { return !rigid.isStaticOrKinematicObject(); }
    GameObject& driver() const;  // the object whose transform places the body
    Collider* colliderAt(int childIndex) const;

    // Places the body where its driver's transform is; keeps the velocity.
    void placeFromTransform();
    glm::vec3 pivot() const;  // the driver object's position as the body holds it
    glm::quat rotation() const;
    // pivot() when rotation() is already at hand (Bullet keeps a matrix: each rotation() reads a
    // quaternion out of it).
    glm::vec3 pivotFor(const glm::quat& rotationNow) const;

    btRigidBody rigid;
    std::unique_ptr<btCompoundShape> compound;  // the Rigidbody's colliders
    Rigidbody* const rigidbody;                 // owner when this is a Rigidbody's body
    Collider* const collider;                   // owner when this is a lone collider's body
    Rigidbody* reportRigidbody = nullptr;       // the Rigidbody reports go to (pair filter too)
    bool trigger = false;
    int worldIndex = -1;  // index in PhysicsWorld::active; -1 while out of the world
    int group = 0;        // Bullet filter the body was added with
    int mask = 0;
    uint32_t stamp = 0;           // driver transform's change stamp at the last sync
    glm::vec3 comOffset{0.0f};    // Rigidbody: centre of mass from the pivot, in the body's axes
    glm::vec3 localCenter{0.0f};  // lone collider: box centre in its object's space
    glm::vec3 lastScale{1.0f};    // lone collider: object scale the box was sized for
    glm::vec3 velocityBeforeStep{0.0f};
};

}  // namespace engine

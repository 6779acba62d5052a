// What a contact report hands to onCollisionEnter / onCollisionStay: the other body and the
// touching points. Normals point from the other body toward the receiver.
#pragma once

#include <glm/vec3.hpp>
#include <span>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    glm::vec3 point{0.0f};    // world position, halfway between the two surfaces
    glm::vec3 normal{0.0f};   // unit vector from the other body toward the receiver
    float separation = 0.0f;  // world units; negative while the bodies overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// Valid only during the call-back: the contacts live in a buffer the world reuses every step.
struct Collision {
    Collider* collider = nullptr;      // the other collider
    Rigidbody* rigidbody = nullptr;    // the other collider's body; null for a collider without one
    GameObject* gameObject = nullptr;  // the other body's object (the collider's when it has no body)
    Transform* transform = nullptr;    // transform of that object
    // Velocity of the other body minus the receiver's, both taken before the step that touched.
    glm::vec3 relativeVelocity{0.0f};
    std::span<const ContactPoint> contacts;

    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& getContact(int index) const { return contacts[static_cast<size_t>(index)]; }
};

}  // namespace engine

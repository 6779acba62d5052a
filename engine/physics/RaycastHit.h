// The first thing a ray cast met: which collider, where and how far along the ray.
#pragma once

#include <glm/vec3.hpp>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// Whether a ray cast may stop at trigger volumes.
enum class QueryTriggerInteraction { Ignore, Collide };

struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;    // the collider's body, if it belongs to one
    GameObject* gameObject = nullptr;  // the collider's own object
    Transform* transform = nullptr;    // the body's transform, or the collider's when it has no body
    float distance = 0.0f;             // world units from the ray's origin
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // surface normal at the hit, facing the ray's origin
};

}  // namespace engine

// A rigid body simulated by Bullet: velocities, mass, drag, gravity, kinematic flag, frozen axes,
// forces and pose moves. Its colliders (on its object and on children) form one compound body.
#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Collider;
class PhysicsBody;
class PhysicsWorld;

enum class ForceMode {
    Force,           // mass times distance per second squared, spread over one fixed step
    Acceleration,    // distance per second squared over one fixed step, whatever the mass
    Impulse,         // mass times distance per second: divided by the mass
    VelocityChange,  // distance per second, whatever the mass
};

// Frozen world axes, combined as bit flags: RigidbodyConstraints::FreezePositionY | ...
struct RigidbodyConstraints {
    enum : uint32_t {
        None = 0,
        FreezePositionX = 1u << 0,
        FreezePositionY = 1u << 1,
        FreezePositionZ = 1u << 2,
        FreezeRotationX = 1u << 3,
        FreezeRotationY = 1u << 4,
        FreezeRotationZ = 1u << 5,
        FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
        FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
        FreezeAll = FreezePosition | FreezeRotation,
    };
};

enum class CollisionDetectionMode {
    Discrete,  // overlap tests once per fixed step
    // While the body moves more than its thinnest half-size (at most 0.5 units) in a step, the
    // world splits the step into up to 8 substeps, so it cannot pass through a box in one.
    Continuous,
};

class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& value);  // ignored while kinematic; frozen axes stay zero
    glm::vec3 angularVelocity() const;         // radians per second, world axes
    void setAngularVelocity(const glm::vec3& value);

    float mass() const { return bodyMass; }
    void setMass(float value);  // must be above 0
    // Linear drag as a rate: every step velocity *= 1 / (1 + drag * dt). 0 keeps the velocity.
    float drag() const { return linearDrag; }
    void setDrag(float value);
    float angularDrag() const { return rotationDrag; }
    void setAngularDrag(float value);
    bool useGravity() const { return gravityOn; }
    void setUseGravity(bool value);
    // A kinematic body ignores forces and gravity and moves only when placed. Leaving kinematic
    // starts at rest; a velocity set right after sticks.
    bool isKinematic() const { return kinematic; }
    void setIsKinematic(bool value);
    uint32_t constraints() const { return frozen; }
    void setConstraints(uint32_t flags);
    CollisionDetectionMode collisionDetectionMode() const { return detection; }
    void setCollisionDetectionMode(CollisionDetectionMode mode);

    void addForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    // Pushes the body away from the centre: direction from the centre, lowered by
    // upwardsModifier, to the body's centre of mass; strength falls linearly from the full force
    // at the centre to nothing at the radius (radius 0: full force at any distance).
    void addExplosionForce(float force, const glm::vec3& position, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);
    // Dynamic bodies are placed at once, keeping their velocity; kinematic bodies travel there
    // during the next step, pushing what they meet.
    void movePosition(const glm::vec3& position);
    void moveRotation(const glm::quat& rotation);
    void wakeUp();  // bodies never sleep; kept for callers that ask

    // Pose of the body's object (its pivot) as the simulation holds it.
    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 worldCenterOfMass() const;
    // Pose for drawing: between the last two steps by the scene's fixed-step fraction.
    glm::vec3 interpolatedPosition() const;
    glm::quat interpolatedRotation() const;

    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    friend class Collider;
    friend class PhysicsBody;
    friend class PhysicsWorld;

    // Called by the world around each fixed step.
    void prepareStep(float dt, bool teleported);
    int substepsWanted(float dt) const;
    void advanceKinematicMove(float fraction);  // before each substep; 1 at the last
    void finishStep();

    void attachCollider(Collider& collider);
    void detachCollider(Collider& collider);
    void rebuildShape();
    void applyMassAndFlags();
    void applyConstraints();
    glm::vec3 maskLinear(const glm::vec3& v) const;
    glm::vec3 maskAngular(const glm::vec3& v) const;
    void resetInterpolation();
    bool inWorld() const;

    PhysicsWorld* world = nullptr;
    std::unique_ptr<PhysicsBody> body;
    std::vector<Collider*> colliders;  // compound children, in shape order
    std::vector<Collider*> scratch;    // reused by the collider scans of onEnable/onDisable
    float bodyMass = 1.0f;
    float linearDrag = 0.0f;
    float rotationDrag = 0.05f;
    bool gravityOn = true;
    bool kinematic = false;
    uint32_t frozen = RigidbodyConstraints::None;
    CollisionDetectionMode detection = CollisionDetectionMode::Discrete;
    float minHalfExtent = 0.0f;  // thinnest half-size of the compound; sizes the swept sphere
    // Render interpolation: pivot poses at the last two step ends.
    glm::vec3 previousPosition{0.0f}, currentPosition{0.0f};
    glm::quat previousRotation{1, 0, 0, 0}, currentRotation{1, 0, 0, 0};
    // A kinematic move waiting for the next step, and where it starts from.
    bool moveTargetPending = false;
    glm::vec3 moveTargetPosition{0.0f};
    glm::quat moveTargetRotation{1, 0, 0, 0};
    glm::vec3 moveStartPosition{0.0f};
    glm::quat moveStartRotation{1, 0, 0, 0};
};

}  // namespace engine

// Base of the colliders: a volume that takes part in contacts, triggers and ray casts. With a
// Rigidbody on its object or a parent it is part of that body; without one it is a kinematic
// body that follows its transform.
#pragma once

#include <glm/vec3.hpp>
#include <memory>

#include "engine/core/Component.h"
#include "engine/physics/Bounds.h"

class btBoxShape;

namespace engine {

class PhysicsBody;
class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    // A trigger reports entries (onTriggerEnter) and never pushes or stops anything.
    bool isTrigger() const { return trigger; }
    void setIsTrigger(bool value);

    // The nearest active Rigidbody on this object or a parent, if any.
    Rigidbody* attachedRigidbody() const;
    // World-space box around the collider.
    Bounds bounds() const;

    void awake() override;
    void onEnable() override;
    void onDisable() override;

protected:
    // The volume in the object's own space: a box with this centre and half-size (before scale).
    virtual glm::vec3 shapeCenter() const = 0;
    virtual glm::vec3 shapeHalfExtents() const = 0;
    // A subclass calls this when its shape changes.
    void shapeChanged();

private:
    friend class PhysicsBody;
    friend class PhysicsWorld;
    friend class Rigidbody;

    void bind();
    void unbind();
    void updateShapeScale(const glm::vec3& scale);
    Rigidbody* reportBody() const { return boundBody ? boundBody : reportRigidbody; }

    PhysicsWorld* world = nullptr;
    std::unique_ptr<btBoxShape> box;       // half extents of the unscaled box; scale set on it
    std::unique_ptr<PhysicsBody> ownBody;  // used while not part of a Rigidbody's compound
    Rigidbody* boundBody = nullptr;        // the compound this collider is a child of
    Rigidbody* reportRigidbody = nullptr;  // a trigger's Rigidbody, for reports (not simulated with it)
    bool trigger = false;
    bool bound = false;  // in the simulation, either way
};

}  // namespace engine

/*
 * Stores each pose relative to the parent and works out world values on demand by walking up the
 * parent chain, caching none of them. World setters convert into the parent's space before
 * storing. Each change of pose or parent ends up in markChanged(), which bumps the stamps of the
 * whole subtree. setParent() keeps the parent pointer and the child lists in step.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include "engine/core/GameObject.h"

namespace engine {

// The rightmost factor acts first. With (90, 90, 0), the turn about X takes +Z to -Y, and the turn
// about Y then leaves it there.
glm::quat quatFromEuler(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

// Undoes quatFromEuler(), with angles from 0 to 360: -90 reads back as 270. X is extracted between
// -90 and 90, so (100, 0, 0) comes back as about (80, 180, 180), the same rotation in other
// numbers.
glm::vec3 eulerFromQuat(const glm::quat& rotation) {
    float y = 0, x = 0, z = 0;
    glm::extractEulerAngleYXZ(glm::mat4_cast(rotation), y, x, z);
    auto wrap = [](float deg) { return deg < 0.0f ? deg + 360.0f : deg; };
    return {wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z))};
}

int Transform::instanceId() const {
    return owner->instanceId();
}

// Children are included because their world pose moves with this one, although their local values
// stay the same.
void Transform::markChanged() {
    ++stamp;
    for (Transform* child : childList)
        child->markChanged();
}

void Transform::setParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parentTransform || newParent == this) return;
    if (newParent && newParent->isChildOf(*this)) return;  // would make a cycle
    // Read before relinking, because both walk up through the old parent.
    const glm::vec3 worldPos = position();
    const glm::quat worldRot = rotation();
    if (parentTransform) {
        auto& siblings = parentTransform->childList;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parentTransform = newParent;
    if (newParent) newParent->childList.push_back(this);
    // Only position and rotation are held. Local scale is untouched, so moving under a parent
    // scaled by 2 doubles the world size.
    if (worldPositionStays) {
        setPositionAndRotation(worldPos, worldRot);
    } else {
        // The local values stay, but the world pose may differ under the new parent, so the stamps
        // must still move.
        markChanged();
    }
    owner->parentChanged();
}

Transform* Transform::find(std::string_view childName) const {
    for (Transform* child : childList)
        if (child->gameObject().name() == childName) return child;
    return nullptr;
}

// The walk starts at this transform itself, so a transform counts as its own child.
bool Transform::isChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parentTransform)
        if (t == &other) return true;
    return false;
}

void Transform::setLocalPosition(const glm::vec3& value) {
    localPos = value;
    markChanged();
}

void Transform::setLocalRotation(const glm::quat& value) {
    localRot = glm::normalize(value);
    markChanged();
}

void Transform::setLocalScale(const glm::vec3& value) {
    localScl = value;
    markChanged();
}

// The parent's matrix brings in its scale too: local (1, 0, 0) under an unrotated parent at (10,
// 0, 0) scaled by 2 gives (12, 0, 0).
glm::vec3 Transform::position() const {
    if (!parentTransform) return localPos;
    return glm::vec3(parentTransform->localToWorldMatrix() * glm::vec4(localPos, 1.0f));
}

void Transform::setPosition(const glm::vec3& world) {
    localPos = parentTransform ? parentTransform->inverseTransformPoint(world) : world;
    markChanged();
}

glm::quat Transform::rotation() const {
    if (!parentTransform) return localRot;
    return parentTransform->rotation() * localRot;
}

void Transform::setRotation(const glm::quat& world) {
    localRot = glm::normalize(parentTransform ? glm::inverse(parentTransform->rotation()) * world : world);
    markChanged();
}

void Transform::setPositionAndRotation(const glm::vec3& world, const glm::quat& worldRotation) {
    localPos = parentTransform ? parentTransform->inverseTransformPoint(world) : world;
    localRot = glm::normalize(parentTransform ? glm::inverse(parentTransform->rotation()) * worldRotation
                                              : worldRotation);
    markChanged();
}

// Multiplies axis by axis and ignores rotation, so it is only approximate when a rotated child
// sits under an unevenly scaled parent.
glm::vec3 Transform::lossyScale() const {
    return parentTransform ? parentTransform->lossyScale() * localScl : localScl;
}

void Transform::translate(const glm::vec3& delta, Space space) {
    setPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::rotate(const glm::vec3& eulerDegrees, Space space) {
    const glm::quat delta = quatFromEuler(eulerDegrees);
    // A delta on the right turns about the object's own axes, one on the left about the world's.
    if (space == Space::Self) {
        setLocalRotation(localRot * delta);
        return;
    }
    if (!parentTransform) {
        setRotation(delta * localRot);
        return;
    }
    // setRotation(delta * rotation()), with the parent's world rotation worked out once.
    const glm::quat parentWorld = parentTransform->rotation();
    localRot = glm::normalize(glm::inverse(parentWorld) * (delta * (parentWorld * localRot)));
    markChanged();
}

void Transform::rotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    const glm::quat delta = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    // Swings the offset from the point and turns the object by the same amount: (2, 0, 0) turned
    // 90 degrees about +Y around the origin lands at (0, 0, -2).
    setPositionAndRotation(point + delta * (position() - point), delta * rotation());
}

void Transform::lookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    const glm::vec3 dir = target - position();
    // A target at the object's own position gives no direction, so the rotation is kept.
    if (glm::length(dir) < 1e-6f) return;
    // quatLookAtLH gives a rotation whose +Z faces the direction, matching our forward axis.
    setRotation(glm::quatLookAtLH(glm::normalize(dir), worldUp));
}

glm::mat4 Transform::localMatrix() const {
    return glm::translate(glm::mat4(1.0f), localPos) * glm::mat4_cast(localRot) *
           glm::scale(glm::mat4(1.0f), localScl);
}

glm::mat4 Transform::localToWorldMatrix() const {
    return parentTransform ? parentTransform->localToWorldMatrix() * localMatrix() : localMatrix();
}

glm::vec3 Transform::transformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(world, 1.0f));
}

// Undoes rotation only, so the length is kept, unlike inverseTransformPoint(), which also undoes
// scale and position.
glm::vec3 Transform::inverseTransformDirection(const glm::vec3& world) const {
    return glm::inverse(rotation()) * world;
}

}  // namespace engine

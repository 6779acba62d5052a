// Position, rotation and scale of a game object, relative to its parent. World axes: +Z is
// forward along the road, +X right, +Y up; Euler angles are degrees applied Z, then X, then Y.
#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

enum class Space { Self, World };

glm::quat quatFromEuler(const glm::vec3& degrees);
glm::vec3 eulerFromQuat(const glm::quat& rotation);

class Transform {
public:
    explicit Transform(GameObject& owner) : owner(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner; }
    int instanceId() const;

    Transform* parent() const { return parentTransform; }
    void setParent(Transform* newParent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return childList; }
    int childCount() const { return static_cast<int>(childList.size()); }
    Transform* getChild(int index) const { return childList.at(static_cast<size_t>(index)); }
    Transform* find(std::string_view childName) const;  // direct children only
    bool isChildOf(const Transform& other) const;

    const glm::vec3& localPosition() const { return localPos; }
    void setLocalPosition(const glm::vec3& value);
    const glm::quat& localRotation() const { return localRot; }
    void setLocalRotation(const glm::quat& value);
    const glm::vec3& localScale() const { return localScl; }
    void setLocalScale(const glm::vec3& value);
    glm::vec3 localEulerAngles() const { return eulerFromQuat(localRot); }
    void setLocalEulerAngles(const glm::vec3& degrees) { setLocalRotation(quatFromEuler(degrees)); }

    glm::vec3 position() const;
    void setPosition(const glm::vec3& world);
    glm::quat rotation() const;
    void setRotation(const glm::quat& world);
    void setPositionAndRotation(const glm::vec3& world, const glm::quat& worldRotation);
    glm::vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
    void setEulerAngles(const glm::vec3& degrees) { setRotation(quatFromEuler(degrees)); }
    glm::vec3 lossyScale() const;

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    void translate(const glm::vec3& delta, Space space = Space::Self);
    void rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);
    void rotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);
    void lookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

    glm::mat4 localMatrix() const;
    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    glm::vec3 transformPoint(const glm::vec3& local) const;
    glm::vec3 inverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 transformDirection(const glm::vec3& local) const { return rotation() * local; }
    glm::vec3 inverseTransformDirection(const glm::vec3& world) const;

    // Bumped whenever this transform or one of its ancestors moves, so that systems holding a
    // copy of the pose (physics) can tell that someone moved the object by hand.
    uint32_t changeStamp() const { return stamp; }

private:
    void markChanged();

    GameObject* owner;
    Transform* parentTransform = nullptr;
    std::vector<Transform*> childList;
    glm::vec3 localPos{0.0f};
    glm::quat localRot{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScl{1.0f};
    uint32_t stamp = 0;
};

}  // namespace engine

/*
 * Works out where an object is drawn, letting one installed source override the pose of some
 * objects. While a source is set, an object it does not answer for is placed by its local
 * transform on its parent's render pose, climbing until an ancestor is answered for or the root is
 * reached.
 */
#include "engine/render/RenderPose.h"

#include <glm/ext/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

RenderPose::Source& installed() {
    static RenderPose::Source source;
    return source;
}

}  // namespace

void RenderPose::setSource(Source source) {
    installed() = std::move(source);
}

void RenderPose::clearSource() {
    installed() = nullptr;
}

bool RenderPose::hasSource() {
    return static_cast<bool>(installed());
}

glm::mat4 RenderPose::worldMatrix(const Transform& t) {
    const Source& source = installed();
    if (source) {
        glm::vec3 position;
        glm::quat rotation;
        if (source(t.gameObject(), position, rotation))
            return glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation) *
                   glm::scale(glm::mat4(1.0f), t.localScale());
        // Recursing makes a child follow a parent that the source has moved.
        if (const Transform* parent = t.parent()) return worldMatrix(*parent) * t.localMatrix();
        return t.localMatrix();
    }
    return t.localToWorldMatrix();
}

void RenderPose::worldPose(const Transform& t, glm::vec3& position, glm::quat& rotation) {
    const Source& source = installed();
    if (source && source(t.gameObject(), position, rotation)) return;
    if (source && t.parent()) {
        glm::vec3 parentPosition;
        glm::quat parentRotation;
        worldPose(*t.parent(), parentPosition, parentRotation);
        const glm::vec3 parentScale = t.parent()->lossyScale();
        // Unrotated, a parent at x = 10 with scale 2 puts a child at local x = 3 at 16.
        position = parentPosition + parentRotation * (parentScale * t.localPosition());
        rotation = parentRotation * t.localRotation();
        return;
    }
    position = t.position();
    rotation = t.rotation();
}

}  // namespace engine

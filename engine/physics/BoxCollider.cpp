// Box sizes are checked here: a box needs a positive size on every axis.
#include "engine/physics/BoxCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void BoxCollider::setCenter(const glm::vec3& value) {
    if (value == boxCenter) return;
    boxCenter = value;
    shapeChanged();
}

void BoxCollider::setSize(const glm::vec3& value) {
    if (!(value.x > 0.0f && value.y > 0.0f && value.z > 0.0f)) {
        log().error(
            "Box collider on \"{}\": size ({}, {}, {}) must be above 0 on every axis; kept ({}, {}, {})",
            gameObject().name(), value.x, value.y, value.z, boxSize.x, boxSize.y, boxSize.z);
        return;
    }
    if (value == boxSize) return;
    boxSize = value;
    shapeChanged();
}

}  // namespace engine

// A box-shaped collider: centre and size in the object's own space, scaled with the object.
#pragma once

#include <glm/vec3.hpp>

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    const glm::vec3& center() const { return boxCenter; }
    void setCenter(const glm::vec3& value);
    const glm::vec3& size() const { return boxSize; }
    void setSize(const glm::vec3& value);  // each side above 0

protected:
    glm::vec3 shapeCenter() const override { return boxCenter; }
    glm::vec3 shapeHalfExtents() const override { return boxSize * 0.5f; }

private:
    glm::vec3 boxCenter{0.0f};
    glm::vec3 boxSize{1.0f};
};

}  // namespace engine

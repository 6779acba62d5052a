// Where an object is drawn. Objects whose motion comes from physics steps are drawn at a pose
// interpolated between the last two steps, so motion stays smooth at any frame rate: the
// physics layer installs a source that answers for its bodies. Everything else (and every
// child of a body) is drawn at its transform under the nearest posed ancestor.
#pragma once

#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

class GameObject;
class Transform;

class RenderPose {
public:
    RenderPose() = delete;

    // Answers true and fills the world pose when it owns the object's pose (a body).
    // A source should capture nothing that dies before it is cleared.
    using Source = std::function<bool(const GameObject&, glm::vec3& position, glm::quat& rotation)>;

    static void setSource(Source source);
    static void clearSource();
    static bool hasSource();

    // World matrix to draw with: the source's pose where it answers, the transform otherwise.
    static glm::mat4 worldMatrix(const Transform& transform);
    // The same without scale, for cameras.
    static void worldPose(const Transform& transform, glm::vec3& position, glm::quat& rotation);
};

}  // namespace engine

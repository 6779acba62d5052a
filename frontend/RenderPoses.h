// Smooth motion in the window: bodies are drawn between their last two physics steps, and so are
// the objects that a component moves in its fixed steps (the race camera), so that nothing
// judders when the frame rate and the 50 Hz physics steps do not line up.
#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/SceneSystem.h"

namespace engine {
class GameObject;
class Scene;
class Transform;
}  // namespace engine

namespace frontend {

class RenderPoses final : public engine::SceneSystem {
public:
    // Installs the scene's render pose source (engine::RenderPose) until destroyed.
    explicit RenderPoses(engine::Scene& scene);
    ~RenderPoses() override;
    RenderPoses(const RenderPoses&) = delete;
    RenderPoses& operator=(const RenderPoses&) = delete;

    // Draws `object` between its poses at the end of the last two fixed steps. The object must
    // live as long as the scene. A move outside the fixed steps (a race start placing the camera)
    // is drawn at once, without a sweep from the old place.
    void followSteps(engine::GameObject& object);

    void fixedStep(float dt) override;

    // The pose the renderer uses for `object`; false when the object's own transform decides.
    bool pose(const engine::GameObject& object, glm::vec3& position, glm::quat& rotation);

private:
    struct Stepped {
        const engine::GameObject* object;
        engine::Transform* transform;
        glm::vec3 previousPosition{0.0f}, currentPosition{0.0f};
        glm::quat previousRotation{1.0f, 0.0f, 0.0f, 0.0f}, currentRotation{1.0f, 0.0f, 0.0f, 0.0f};
        uint32_t stamp = 0;  // the transform's change stamp when the current pose was taken
    };
    static void settle(Stepped& s);

    engine::Scene& scene;
    std::vector<Stepped> stepped;
};

}  // namespace frontend

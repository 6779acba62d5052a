// A per-scene service that takes part in the frame loop (physics, input, rendering, audio).
#pragma once

namespace engine {

class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    // After every component's fixedUpdate in each fixed step (physics steps and reports here).
    virtual void fixedStep(float /*dt*/) {}
    // Before the update call-backs of the frame (input is read here).
    virtual void beforeUpdate() {}
    // After lateUpdate: draw the frame.
    virtual void render() {}
};

}  // namespace engine

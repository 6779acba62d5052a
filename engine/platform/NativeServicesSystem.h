// Delivers the native services' answers once per frame, before the update call-backs, so every
// answer reaches the game on the main thread at a fixed point of the frame.
#pragma once

#include "engine/core/SceneSystem.h"
#include "engine/platform/NativeServices.h"

namespace engine {

class Scene;

class NativeServicesSystem final : public SceneSystem {
public:
    // The services must outlive the scene.
    NativeServicesSystem(Scene&, NativeServices& services) : services(services) {}
    void beforeUpdate() override { services.poll(); }

private:
    NativeServices& services;
};

}  // namespace engine

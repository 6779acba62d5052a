// "Paused" over the race while it is held (the pause key, the return from the background). The
// race's own numbers are the HUD widgets of the gameplay panel (data/ui/gameplay.json).
#pragma once

#include "engine/Engine.h"

namespace engine {
class UILabel;
}

namespace content {

class PauseOverlay : public engine::Behaviour {
public:
    // A UI root (virtual height 720) named "Pause Overlay" with the notice under it.
    static PauseOverlay& build(engine::Scene& scene);

    void update() override;

    static constexpr int virtualHeight = 720;

    engine::GameObject* pausedGroup = nullptr;  // shown while the race is paused
    engine::UILabel* paused = nullptr;          // "Paused"
};

}  // namespace content

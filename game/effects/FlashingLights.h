// A lamp that blinks: its mesh renderer goes on and off every flashDuration seconds of game time.
#pragma once

#include "engine/Engine.h"

namespace engine {
class MeshRenderer;
}

class FlashingLights : public engine::Behaviour {
public:
    float flashDuration = 0.15f;                 // seconds between toggles
    float flashTime = 0.0f;                      // game time of the last toggle
    engine::MeshRenderer* myRenderer = nullptr;  // the lamp, taken from the object when enabled

    void onEnable() override;
    void update() override;
};

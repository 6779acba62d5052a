// A running light along a row of lamps: one lamp lit at a time, the next one every flashDuration
// seconds of game time, round and round.
#pragma once

#include <vector>

#include "engine/Engine.h"

namespace engine {
class MeshRenderer;
}

class FlashingLightsGroup : public engine::Behaviour {
public:
    float flashDuration = 0.15f;                   // seconds each lamp stays lit
    float flashTime = 0.0f;                        // game time the lit lamp came on
    std::vector<engine::MeshRenderer*> renderers;  // the row, in running order
    int renderActive = 0;                          // index of the lit lamp

    void onEnable() override;
    void update() override;
};

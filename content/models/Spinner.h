// Turns its object about the world up axis at a steady rate in game time: coins and items.
#pragma once

#include "engine/core/Component.h"

namespace content {

class Spinner : public engine::Behaviour {
public:
    float degreesPerSecond = 180.0f;
    void update() override;
};

}  // namespace content

// A frame-time read-out across the top of the screen, for tuning: smoothed milliseconds per frame
// and frames per second, green above 30 fps and red at or below. Hidden at start; the window's F3
// shows and hides it. It writes into the label of its own object, laid over the whole screen.
#pragma once

#include <glm/vec4.hpp>
#include <string>

#include "engine/Engine.h"

namespace engine {
class UILabel;
}

class FPSDisplay : public engine::Behaviour {
public:
    float deltaTime = 0.0f;  // smoothed frame time, seconds
    engine::UILabel* label = nullptr;

    // "16.7 ms (60 fps)"
    static std::string text(float deltaTime);
    static glm::vec4 color(float deltaTime);

    void start() override;
    void update() override;
};

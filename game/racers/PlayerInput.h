// Turns touches on the left or right half of the screen into the player's lane requests, at most
// one a frame, with the tutorial's input blocks.
#pragma once

#include "engine/Engine.h"
#include "game/events/TutorialEventArgs.h"

class PlayerInput : public engine::Behaviour {
public:
    bool blockLeft = false;   // left input suppressed (tutorial)
    bool blockRight = false;  // right input suppressed (tutorial)
    bool inputLeft = false;   // the decision of the current frame
    bool inputRight = false;
    float inputBeganT = 0.0f;     // game time at which the current touch began
    float deltaSensitive = 0.0f;  // seconds a stationary touch is held before it counts again (scene)

    void onEnable() override;
    void onDisable() override;
    void update() override;

    void startTutorialStateHandler(void* sender, StartTutorialStateEventArgs& args);

private:
    void decide();
};

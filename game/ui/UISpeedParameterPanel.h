// The speed quality as a panel bar: instead of filling a sprite, it moves the right edge of a
// (clipping) panel, so what the panel holds is revealed up to the focused racer's share of the
// roster's speed range. The range is taken once, on the first focus, as the sprite bar takes it
// (smallest upgraded speed less 10 to the largest); the width at that moment is the full bar.
#pragma once

#include "engine/Engine.h"
#include "game/events/SelectionEventArgs.h"

namespace engine {
class UIPanel;
}

class UISpeedParameterPanel : public engine::Behaviour {
public:
    engine::UIPanel* panel = nullptr;  // the panel of its own object unless set
    int leftAnchor = 0;                // the panel's left and right edge offsets, virtual pixels
    int rightAnchor = 0;
    int diffAnchor = 0;  // the full bar: the first right edge less the left one
    float minValue = 0.0f, maxValue = 0.0f;
    bool initialized = false;

    void onEnable() override;
    void onDisable() override;
    void focusPlayerHandler(void* sender, FocusPlayerEventArgs& args);
};

// Keeps a button's touch area a fixed margin larger than its sprite, so a finger that lands just
// beside a small button still presses it. The margin is split evenly on both sides.
#pragma once

#include "engine/Engine.h"

namespace engine {
class UIButton;
class UIWidget;
}  // namespace engine

class UIAdjustCollider : public engine::Behaviour {
public:
    int addX = 100;                                 // virtual pixels added to the width
    int addY = 100;                                 // and to the height
    engine::UIWidget* myBelovedSprite = nullptr;    // its own sprite
    engine::UIButton* myBolevedCollider = nullptr;  // its own button, whose hit area is the touch area

    void awake() override;
    void update() override;
};

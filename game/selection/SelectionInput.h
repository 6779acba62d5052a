// The selection screen's touch input: a tap on the left half of the screen browses left, on the
// right half right. Only the frame a touch begins counts (a held finger browses once), the
// bottom-right corner never browses, and a touch that a UI button took is the button's alone.
#pragma once

#include "engine/Engine.h"

class SelectionInput : public engine::Behaviour {
public:
    bool inputLeft = false;  // the decision of this frame
    bool inputRight = false;

    void update() override;
};

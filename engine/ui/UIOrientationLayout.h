// A widget placed one way on a wide screen and another on an upright one: the two sets of anchors
// (and, for a label, two font sizes), swapped in whenever the screen turns. Panels laid out for a
// landscape screen then rearrange their rows into columns on a phone held upright.
#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/ui/UIWidget.h"

namespace engine {

struct UIAnchors {
    UIAnchor left, right, bottom, top;
};

class UIOrientationLayout : public Behaviour {
public:
    UIAnchors wide;
    UIAnchors upright;
    std::optional<float> wideFontSize, uprightFontSize;  // labels only; none: the label's own

    // Puts the anchors of the screen's orientation on the widget of this object when the screen
    // has turned since the last time (or never was); anchors the game moves in between stay.
    void apply();
    // Puts them on now, whatever was applied before (after the two sets were changed).
    void reapply() {
        appliedUpright = -1;
        apply();
    }

    void onEnable() override { apply(); }
    void update() override { apply(); }

private:
    int appliedUpright = -1;  // the orientation last applied: 1 upright, 0 wide, -1 none yet
};

}  // namespace engine

// What the shown panels look like laid out on one screen, and what is wrong with it: every shown
// widget's rect in virtual pixels, every button's touch area and the finger-sized square around it
// that presses it, in millimetres of glass. A designer reads it as a JSON line (the window writes one
// whenever the screens settle, see --layout-report); the tests hold the shipped layouts to it.
//
// The rules, per panel (a panel opened over another dims it, so panels are not compared):
// - nothing shown leaves the screen;
// - no two elements (the panel's top-level widgets and its buttons) overlap, unless one is the
//   backing of the other (a plain sprite or texture drawn beneath a group it contains);
// - a button's touch area is its UIAdjustCollider margin larger than its sprite;
// - a press anywhere in a square of `fingerMillimetres` around a button's centre presses that button
//   (the tuning column, the developer's own and hidden from players, is not held to this one).
#pragma once

#include <string>
#include <vector>

#include "content/ui/Screens.h"
#include "engine/ui/UIRect.h"

class GUIResolution;

namespace content {

struct LaidOutWidget {
    std::string panel, name;
    engine::UIRect rect;   // virtual pixels, Y up
    bool element = false;  // a top-level widget of its panel or a button
    bool backing = false;  // a plain sprite or texture beneath what it contains, or a full-screen cover
    bool button = false;   // a control (focusable); blockers that only stop presses are not
    engine::UIRect touch;  // buttons: the area a press reaches
    float fingerMillimetres = 0.0f;  // buttons: the side of the largest square around the centre it owns
    bool covered = false;            // buttons: something above (another panel) takes a press at its centre
};

struct LayoutSnapshot {
    int screenWidth = 0, screenHeight = 0;  // pixels
    std::string device;                     // the known screen it is taken for
    float millimetresPerVirtualPixel = 0.0f;
    engine::UIRect screen;            // the UI root's virtual rect
    std::vector<std::string> panels;  // shown, in build order
    std::vector<LaidOutWidget> widgets;
    std::vector<std::string> problems;  // empty when the layout keeps every rule

    std::string toJsonLine(int frame) const;
};

class LayoutCheck {
public:
    LayoutCheck() = delete;

    static constexpr float fingerMillimetres = 9.0f;

    // The shown panels of `screens` on a w x h screen, measured with the chosen known screen.
    static LayoutSnapshot take(const Screens& screens, const GUIResolution& resolution, int w, int h);
    // The names of the shown panels, in build order (cheap: what the window watches every frame).
    static std::vector<std::string> shownPanels(const Screens& screens);
};

}  // namespace content

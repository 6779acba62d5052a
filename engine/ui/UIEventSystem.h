// Hands this frame's touches and keys to the UI buttons, after the input step and before the
// game's updates: a touch that begins over a button presses it (the topmost by depth), the
// button follows the finger, and releasing over it clicks it. Such a touch is claimed: the game's
// own touch rules (browsing by screen halves, lane changes) skip it, so one tap never does two
// things. Up/Down (or W/S) move the keyboard focus through the enabled buttons, Enter or Space
// clicks the focused one, so the menus work without a mouse.
#pragma once

#include <array>
#include <vector>

#include "engine/core/SceneSystem.h"

namespace engine {

class Scene;
class UIButton;

class UIEventSystem final : public SceneSystem {
public:
    explicit UIEventSystem(Scene&) {}
    ~UIEventSystem() override;

    void beforeUpdate() override;

    // The touch with this finger id began over a button and has not been let go of.
    static bool isClaimed(int fingerId);
    // The button that has the keyboard focus; null when none.
    static UIButton* focused();
    // Moves the focus by `step` places along the focus order (wrapping); the first press of a
    // key gives the focus to the first (or last) button.
    void moveFocus(int step);
    // The enabled buttons in keyboard order, for the given screen.
    const std::vector<UIButton*>& focusOrder(int screenWidth, int screenHeight);

    // The button a press at this screen point (pixels, Y up) would take; null when none.
    static UIButton* topmostAt(float x, float y, int screenWidth, int screenHeight);

    static constexpr int maxFingers = 128;

private:
    static bool alive(const UIButton* button);
    void setFocus(UIButton* button);

    std::vector<UIButton*> ordered;  // reused every time the order is asked for
};

}  // namespace engine

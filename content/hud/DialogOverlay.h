// The desktop's native dialogs drawn over the race: the oldest dialog the desktop services hold
// (title, message, one or two buttons), answered with the keyboard (Enter or Y: the first button,
// Escape or N: the second) or by a click or touch on a button. While one is shown it is modal: the
// keys and presses it takes never reach the game, and the game clock stands still.
#pragma once

#include "engine/Engine.h"
#include "engine/input/Input.h"

namespace engine {
class DesktopNativeServices;
class UILabel;
class UISprite;
}  // namespace engine

namespace content {

class DialogOverlay : public engine::Behaviour {
public:
    // A UI root (virtual height 720) named "Dialog Overlay" over every other UI.
    static DialogOverlay& build(engine::Scene& scene, engine::DesktopNativeServices& services);

    void update() override;
    void onDisable() override;  // gives the clock back if a dialog was still up

    bool showing() const;  // a dialog waits for an answer
    // A key went down: true when the dialog took it (answered it, or it is one of the dialog's keys).
    bool handleKey(engine::Key key);
    // A click or touch began at `pixels` (screen pixels, Y up) on a screen of that size: true when
    // the dialog took it; a press on a button answers with that button.
    bool handlePress(glm::vec2 pixels, int screenWidth, int screenHeight);

    engine::DesktopNativeServices* services = nullptr;

    // The widgets, for the layout checks.
    engine::GameObject* panel = nullptr;
    engine::UILabel* title = nullptr;
    engine::UILabel* message = nullptr;
    engine::UISprite* firstButton = nullptr;
    engine::UISprite* secondButton = nullptr;
    engine::UILabel* firstText = nullptr;
    engine::UILabel* secondText = nullptr;

private:
    void refresh();
    void answer(bool first);

    int shownId = 0;             // the dialog on screen; 0: none
    float heldTimeScale = 1.0f;  // the time scale before the dialog stopped the clock
};

}  // namespace content

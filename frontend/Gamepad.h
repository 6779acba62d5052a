// Game controllers through SDL's game controller API, hot-plugged: the pad and the left stick
// steer (left or right), A confirms, B goes back and Start pauses. Each becomes the keyboard key
// that does the same, so the screens and the race need no rule of their own for a pad.
#pragma once

#include <functional>
#include <vector>

#include "engine/input/Input.h"

struct _SDL_GameController;
union SDL_Event;

namespace frontend {

class Gamepad {
public:
    // Called with the key a pad input stands for, down or up.
    using KeyPress = std::function<void(engine::Key key, bool down)>;

    explicit Gamepad(KeyPress press) : pressKey(std::move(press)) {}
    ~Gamepad();
    Gamepad(const Gamepad&) = delete;
    Gamepad& operator=(const Gamepad&) = delete;

    // Takes the controller events (plugged, unplugged, buttons, stick); false for any other event.
    bool handle(const SDL_Event& event);
    int connected() const { return static_cast<int>(pads.size()); }

    // The stick leaves the centre past this share of its travel and comes back inside the second.
    static constexpr float stickPressed = 0.5f;
    static constexpr float stickReleased = 0.25f;

private:
    void stick(float x);

    KeyPress pressKey;
    std::vector<_SDL_GameController*> pads;
    int stickSide = 0;  // -1 held left, 1 held right, 0 at rest
};

}  // namespace frontend

// A game controller made by the run itself: SDL's virtual joystick, plugged in as a game
// controller, whose buttons and left stick a script sets at given frames. The window sees it as
// any pad through SDL's game controller path (plugged-in event, button and axis events), so a check
// drives the selection screen and a race exactly as a player's pad would.
#pragma once

#include <string>

#include "frontend/WindowedRun.h"

struct _SDL_Joystick;

namespace frontend {

class VirtualPad {
public:
    VirtualPad() = default;
    ~VirtualPad();
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    // Plugs the pad in (the game controller subsystem must be up); false with the reason in `error`.
    bool attach(std::string& error);
    // Holds (down) or lets go of one input: a button, or the stick pushed fully to that side.
    void set(ScriptedPad::Input input, bool down);

private:
    int device = -1;
    _SDL_Joystick* joystick = nullptr;
};

}  // namespace frontend

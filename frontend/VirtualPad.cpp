/*
 * Feeds scripted input into SDL as if a controller were plugged in. attach() creates the virtual
 * device and opens a joystick handle on it, and set() writes button and axis states through that
 * handle. The events then come out of SDL's own queue, so attach() has to succeed before set() has
 * an effect.
 */
#include "frontend/VirtualPad.h"

#include <SDL.h>

namespace frontend {

// The handle is closed before its device is detached. The null and -1 defaults let a pad that was
// never attached, or attached halfway, pass through here.
VirtualPad::~VirtualPad() {
    if (joystick) SDL_JoystickClose(joystick);
    if (device >= 0) SDL_JoystickDetachVirtual(device);
}

bool VirtualPad::attach(std::string& error) {
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) {
        error = "the game controller subsystem is not running";
        return false;
    }
    // A check's window may never get the focus on its X server; the pad must reach it all the same.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // Buttons and axes are sized by the game controller enums, so set() can use those values
    // directly as raw indexes. With zero hats, the d-pad has to be sent as four buttons.
    device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                       SDL_CONTROLLER_BUTTON_MAX, 0);
    if (device < 0) {
        error = SDL_GetError();
        return false;
    }
    joystick = SDL_JoystickOpen(device);
    // On failure here the device index stays set, so the destructor still unplugs the device.
    if (!joystick) {
        error = SDL_GetError();
        return false;
    }
    return true;
}

void VirtualPad::set(ScriptedPad::Input input, bool down) {
    if (!joystick) return;
    using Input = ScriptedPad::Input;
    auto button = [&](SDL_GameControllerButton b) {
        SDL_JoystickSetVirtualButton(joystick, b, down ? 1 : 0);
    };
    switch (input) {
        case Input::A:
            button(SDL_CONTROLLER_BUTTON_A);
            break;
        case Input::B:
            button(SDL_CONTROLLER_BUTTON_B);
            break;
        case Input::Start:
            button(SDL_CONTROLLER_BUTTON_START);
            break;
        case Input::Up:
            button(SDL_CONTROLLER_BUTTON_DPAD_UP);
            break;
        case Input::Down:
            button(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
            break;
        case Input::Left:
            button(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
            break;
        case Input::Right:
            button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
            break;
        case Input::StickLeft:
        case Input::StickRight: {
            const Sint16 full = input == Input::StickLeft ? SDL_JOYSTICK_AXIS_MIN : SDL_JOYSTICK_AXIS_MAX;
            // Letting go of either side centres the axis at 0, so releasing StickLeft while
            // StickRight is held also drops the right push.
            SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, down ? full : 0);
            break;
        }
    }
}

}  // namespace frontend

/*
 * Turns SDL controller events into key presses: buttons go through a fixed table and the left
 * stick through two thresholds, and both end in the pressKey callback. Open controllers stay in
 * one list until they are unplugged or the destructor closes them. The held stick side is a single
 * value shared by all connected pads, so two sticks act as one.
 */
#include "frontend/Gamepad.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace frontend {
namespace {

// On false the key is left unset, so the caller must test the result before using it.
bool keyFor(uint8_t button, engine::Key& key) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            key = engine::Key::Left;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            key = engine::Key::Right;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            key = engine::Key::Up;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            key = engine::Key::Down;
            return true;
        case SDL_CONTROLLER_BUTTON_A:
            key = engine::Key::Enter;
            return true;
        case SDL_CONTROLLER_BUTTON_B:
            key = engine::Key::Back;
            return true;
        case SDL_CONTROLLER_BUTTON_START:
            key = engine::Key::P;
            return true;
        default:
            return false;
    }
}

}  // namespace

Gamepad::~Gamepad() {
    for (SDL_GameController* pad : pads)
        SDL_GameControllerClose(pad);
}

bool Gamepad::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            // In an added event `which` is a device index, while in a removed event it is an
            // instance id; that is why the two cases look the controller up differently.
            SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which);
            if (!pad) {
                engine::log().warn("Gamepad {} could not be opened: {}", event.cdevice.which, SDL_GetError());
                return true;
            }
            // SDL hands back the same pointer for a controller that is already open, so this
            // search keeps it from being listed twice.
            if (std::find(pads.begin(), pads.end(), pad) == pads.end()) {
                pads.push_back(pad);
                engine::log().info("Gamepad connected: {}", SDL_GameControllerName(pad));
            }
            return true;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            SDL_GameController* pad = SDL_GameControllerFromInstanceID(event.cdevice.which);
            if (auto it = std::find(pads.begin(), pads.end(), pad); pad && it != pads.end()) {
                // Taken off the list as it is closed, so the destructor does not close it a second
                // time.
                pads.erase(it);
                SDL_GameControllerClose(pad);
                engine::log().info("Gamepad disconnected");
                stick(0.0f);  // a stick held as the pad went away lets go
            }
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            engine::Key key;
            if (keyFor(event.cbutton.button, key)) pressKey(key, event.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        }
        case SDL_CONTROLLERAXISMOTION:
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                stick(static_cast<float>(event.caxis.value) / static_cast<float>(SDL_JOYSTICK_AXIS_MAX));
            return true;
        default:
            return false;
    }
}

// The gap between the two thresholds keeps a stick resting near one of them from flickering. At
// 0.6 Right goes down, at 0.4 it stays down because no branch matches, and at 0.2 it comes up.
void Gamepad::stick(float x) {
    // Past the press point the stick is a key held on that side; back near the centre it lets go.
    int side = stickSide;
    if (x <= -stickPressed)
        side = -1;
    else if (x >= stickPressed)
        side = 1;
    else if (x > -stickReleased && x < stickReleased)
        side = 0;
    if (side == stickSide) return;
    // The old side is released before the new one is pressed: a jump from 0.6 to -0.7 sends Right
    // up, then Left down.
    if (stickSide != 0) pressKey(stickSide < 0 ? engine::Key::Left : engine::Key::Right, false);
    stickSide = side;
    if (stickSide != 0) pressKey(stickSide < 0 ? engine::Key::Left : engine::Key::Right, true);
}

}  // namespace frontend

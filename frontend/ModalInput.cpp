/*
 * Offers each press to the filter first and remembers, per key and per finger, whether it was
 * taken. That memory, not the filter, decides where the moves and the release go, so a dialog that
 * closes in mid-press does not pass the rest of it to the game.
 */
#include "frontend/ModalInput.h"

namespace frontend {
namespace {

bool validFinger(int finger) {
    return finger >= 0 && finger < ModalInput::maxFingers;
}

}  // namespace

bool ModalInput::key(engine::Key key, bool down) {
    bool& taken = keysTaken[static_cast<size_t>(key)];
    if (!down && taken) {
        taken = false;
        return false;
    }
    if (down && filter.keyPressed && filter.keyPressed(key)) {
        taken = true;
        return false;
    }
    engine::Input::keyEvent(key, down);
    return true;
}

bool ModalInput::touchBegan(int finger, glm::vec2 pixels) {
    const bool taken = filter.pressed && filter.pressed(pixels);
    // Written on refusal too, so a flag left by a touch whose end was missed does not swallow the
    // new one.
    if (validFinger(finger)) fingersTaken[static_cast<size_t>(finger)] = taken;
    if (taken) return false;
    engine::Input::touchBegan(finger, pixels);
    return true;
}

bool ModalInput::touchMoved(int finger, glm::vec2 pixels) {
    if (validFinger(finger) && fingersTaken[static_cast<size_t>(finger)]) return false;
    engine::Input::touchMoved(finger, pixels);
    return true;
}

bool ModalInput::touchEnded(int finger, glm::vec2 pixels, bool canceled) {
    if (validFinger(finger) && fingersTaken[static_cast<size_t>(finger)]) {
        fingersTaken[static_cast<size_t>(finger)] = false;
        return false;
    }
    engine::Input::touchEnded(finger, pixels, canceled);
    return true;
}

}  // namespace frontend

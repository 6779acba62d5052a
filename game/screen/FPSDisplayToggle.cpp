/*
 * Flips the display object's own active flag once per F3 press.
 */
#include "game/screen/FPSDisplayToggle.h"

#include "engine/input/Input.h"

void FPSDisplayToggle::update() {
    if (display && engine::Input::getKeyDown(engine::Key::F3)) display->setActive(!display->activeSelf());
}

/*
 * Passes the size through from Input at each call; only the density is stored here.
 */
#include "engine/app/Screen.h"

#include "engine/input/Input.h"

namespace engine {
namespace {
float screenDpi = 0.0f;
}

int Screen::width() {
    return Input::screenWidth();
}

int Screen::height() {
    return Input::screenHeight();
}

float Screen::dpi() {
    return screenDpi;
}

void Screen::setDpi(float dotsPerInch) {
    screenDpi = dotsPerInch;
}

}  // namespace engine

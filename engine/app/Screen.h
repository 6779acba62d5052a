// The screen the game is shown on: its size in pixels (as input reports it) and its density in
// dots per inch, which the frontend sets from the display; 0 when the display does not say.
#pragma once

namespace engine {

class Screen {
public:
    Screen() = delete;

    static int width();
    static int height();
    static float dpi();
    static void setDpi(float dotsPerInch);
};

}  // namespace engine

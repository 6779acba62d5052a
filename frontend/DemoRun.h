// The render demo: a short stretch of road with a racer, traffic, coins and a HUD, in the
// window. Serves the window checks (screenshots), the frame-time benchmark and a quick look.
#pragma once

#include <string>

namespace frontend {

struct DemoOptions {
    int frames = 0;          // --frames N: run N frames then exit 0 (0: until the window closes)
    std::string screenshot;  // --screenshot FILE: the PNG written after the last frame
    int benchFrames = 0;     // --bench-frames N: print the frame-time summary as the last line
    bool night = false;      // the night look
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
};

// Exit code: 0 on success; 1 without a display or OpenGL 3.3 (with one clear message) or when
// the screenshot cannot be written.
int runDemo(const DemoOptions& options);

}  // namespace frontend

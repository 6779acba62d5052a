// The render demo as its own program for the window checks and the frame-time benchmark,
// until the game's executable offers the same switches. (.cc keeps it out of the test binary.)
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include "frontend/DemoRun.h"

namespace {

// Turns the command line into a DemoOptions and hands it to runDemo, whose result becomes the exit
// code. Arguments are read left to right, so a repeated switch keeps its last value, and the first
// bad one ends the program with the usage text and code 2 before the demo starts. readInt accepts
// a number only if it uses up the whole text and is not negative: "12" passes, while "12x", "" and
// "-3" do not.
bool readInt(const char* text, int& out) {
    const std::string_view s(text);
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && out >= 0;
}

}  // namespace

int main(int argc, char** argv) {
    frontend::DemoOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        // When "--frames" comes last, i + 1 equals argc, so its branch is passed over and the
        // final else reports it.
        const bool hasValue = i + 1 < argc;
        bool ok = true;
        if (arg == "--night") {
            options.night = true;
        } else if (arg == "--fullscreen") {
            options.fullscreen = true;
        } else if (arg == "--frames" && hasValue) {
            // Stepping i here keeps the loop from reading the value as the next switch.
            ok = readInt(argv[++i], options.frames);
        } else if (arg == "--bench-frames" && hasValue) {
            ok = readInt(argv[++i], options.benchFrames);
        } else if (arg == "--width" && hasValue) {
            ok = readInt(argv[++i], options.width);
        } else if (arg == "--height" && hasValue) {
            ok = readInt(argv[++i], options.height);
        } else if (arg == "--screenshot" && hasValue) {
            options.screenshot = argv[++i];
        } else {
            ok = false;
        }
        if (!ok) {
            std::fprintf(stderr,
                         "usage: %s [--frames N] [--screenshot FILE] [--bench-frames N] [--night] "
                         "[--width W] [--height H] [--fullscreen]\n",
                         argv[0]);
            return 2;
        }
    }
    return frontend::runDemo(options);
}

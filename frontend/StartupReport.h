// How long the game takes to show its first frame and to let the player choose a racer, counted
// from the start of the process (the loading of its libraries included), and the memory it holds
// at those moments: the report `--startup` prints.
#pragma once

#include <string>

namespace frontend {

// Seconds since the kernel started this process.
double secondsSinceProcessStart();

// The process's resident memory now and at its highest so far, in MiB; zero where unknown.
struct MemoryUse {
    double residentMb = 0.0;
    double peakMb = 0.0;
};
MemoryUse memoryUse();

struct StartupReport {
    double firstFrameSeconds = 0.0;       // process start to the first frame on screen
    double interactiveSeconds = 0.0;      // process start to the selection screen taking input
    double interactiveGameSeconds = 0.0;  // the same on the game clock, which starts with the scene
    double loadingFloorSeconds = 0.0;     // the game time the loading screen stays at least
    MemoryUse atFirstFrame, atInteractive;

    // One JSON line: the figures above and how far after the loading floor the selection came, on
    // the game clock (what the game itself adds) and from process start (the libraries, the window
    // and the scene's building before its clock starts included).
    std::string toJson() const;
};

}  // namespace frontend

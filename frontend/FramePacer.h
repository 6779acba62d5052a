// Holds the window to the game's target frame rate when nothing else does (vsync off, or a
// display faster than the target): how long to wait after a frame so it ends on its deadline.
#pragma once

#include <chrono>

namespace frontend {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    // The wait after a frame that ended at `now`, for `targetFrameRate` frames per second (-1 or 0:
    // no target, no wait). Deadlines follow each other one period apart, so a slow frame is made
    // up by the next ones; a frame more than a period late starts the deadlines afresh instead of
    // a burst of catch-up frames.
    Clock::duration waitAfterFrame(Clock::time_point now, int targetFrameRate);

    // Whether the wait is needed: there is a target, and the swap does not already hold the frames
    // to it (`syncedFrameRate`: the display's rate when vsync is on, 0 when it is off or unknown).
    // A display within 5 % of the target is left to vsync, so the two clocks never fight.
    static bool needed(int targetFrameRate, int syncedFrameRate);

private:
    Clock::time_point deadline{};
    bool started = false;
};

}  // namespace frontend

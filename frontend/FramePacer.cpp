/*
 * Keeps one running deadline that moves on by a period per frame and returns the time left until
 * it; the sleeping is the caller's.
 */
#include "frontend/FramePacer.h"

namespace frontend {

FramePacer::Clock::duration FramePacer::waitAfterFrame(Clock::time_point now, int targetFrameRate) {
    if (targetFrameRate <= 0) {
        started = false;
        return Clock::duration::zero();
    }
    const auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / targetFrameRate));
    if (!started || now - deadline > period) deadline = now;
    started = true;
    deadline += period;
    return deadline > now ? deadline - now : Clock::duration::zero();
}

bool FramePacer::needed(int targetFrameRate, int syncedFrameRate) {
    if (targetFrameRate <= 0) return false;
    // Integer arithmetic: a target of 60 gives a limit of 63, so a 75 Hz display still needs the
    // wait and a 60 Hz one does not.
    return syncedFrameRate <= 0 || syncedFrameRate > targetFrameRate + targetFrameRate / 20;
}

}  // namespace frontend

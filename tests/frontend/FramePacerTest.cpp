// The wait that keeps a person's game to its target frame rate: deadlines a period apart, slow
// frames made up, a long stall starting afresh, and no wait where vsync already holds the rate.
#include "frontend/FramePacer.h"

#include <gtest/gtest.h>

namespace {

using frontend::FramePacer;
using namespace std::chrono_literals;

TEST(FramePacer, WaitsUntilEachFramesDeadline) {
    struct Frame {
        std::chrono::microseconds endsAt;  // since the first frame ended
        int target;
        std::chrono::microseconds wait;
    };
    const Frame frames[] = {
        {0us, 60, 16667us},       // the first deadline is a period away
        {18667us, 60, 14667us},   // 2 ms of work after the wait: the rest of the period
        {40000us, 60, 10000us},   // 6.7 ms late: the next deadline still keeps the rhythm
        {50000us, 60, 16667us},   // on time
        {120000us, 60, 16667us},  // a long stall starts the deadlines afresh, no catch-up burst
        {136667us, 30, 33333us},  // a new target takes effect at once
        {150000us, -1, 0us},      // no target: no wait
        {151000us, 60, 16667us},  // and back
    };
    FramePacer pacer;
    const auto origin = FramePacer::Clock::time_point{} + 1h;
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.endsAt.count());
        const double waitUs =
            std::chrono::duration<double, std::micro>(pacer.waitAfterFrame(origin + f.endsAt, f.target))
                .count();
        EXPECT_NEAR(waitUs, static_cast<double>(f.wait.count()), 1.0);
    }
}

TEST(FramePacer, WaitsOnlyWhereVsyncDoesNotHoldTheRate) {
    struct Case {
        int target, synced;
        bool needed;
    };
    const Case cases[] = {
        {60, 0, true},    // vsync off
        {60, 60, false},  // vsync at the target
        {60, 59, false},  // 59.94 Hz reported as 59
        {60, 62, false},  // within 5 %
        {60, 75, true},  {60, 144, true},
        {30, 60, true},  {-1, 0, false},  // no target: as fast as the platform allows
        {0, 144, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FramePacer::needed(c.target, c.synced), c.needed) << c.target << " fps on " << c.synced;
}

}  // namespace

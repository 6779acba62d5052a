// The engine's main thread: which thread it is, and a hand-over point for work that other threads
// need done there. Posted work runs at the very start of the next frame, before the clock is read,
// so a reaction posted from a native thread (freezing the game clock, say) takes effect before any
// more game time passes.
#pragma once

#include <cstddef>
#include <functional>

namespace engine {

class MainThread {
public:
    MainThread() = delete;

    // The calling thread becomes the main thread (the scene does this when it is made).
    static void markCurrent();
    static bool isCurrent();

    // Any thread. The lock is held only while the call is appended.
    static void post(std::function<void()> work);
    // Main thread: runs what was posted so far; work posted meanwhile waits for the next call.
    // Allocates nothing when nothing is posted.
    static void runPosted();
    static size_t postedCount();
    static void clearPosted();  // tests: forget what a finished scene left behind
};

}  // namespace engine

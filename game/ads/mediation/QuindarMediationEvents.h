// Hands the mediation service's callbacks, which arrive on native threads, to the main thread:
// actions queued from any thread run at the next frame, delayed ones at the first frame at or
// after their game time. Each list has its own lock, held only while an action is appended or
// while the frame step takes the due ones out; actions run outside the locks, so an action may
// queue more (they wait for the next frame).
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

#include "engine/core/Component.h"

class QuindarMediationEvents : public engine::Behaviour {
public:
    using Action = std::function<void()>;

    struct DelayedQueueItem {
        float time = 0.0f;  // game time at or after which the action runs
        Action action;
    };

    // The service's native thread budget; the dispatcher itself starts no threads.
    static constexpr int maxThreads = 8;
    static inline int numThreads = 0;

    // Makes the dispatcher in the current scene unless one was made already. Main thread.
    static void Initialize();
    // Any thread. With no dispatcher alive the action is dropped with a logged warning.
    static void QueueOnMainThread(Action action);
    static void QueueOnMainThread(Action action, float time);
    static QuindarMediationEvents* Current();  // main thread
    static bool isInitialized() { return initialized.load(); }

    void awake() override;
    void update() override;
    void onDisable() override;
    void onDestroy() override;

    size_t pendingCount() const;  // both lists, for checks

private:
    void queue(Action action, float time);

    static std::mutex currentMutex;  // guards _current against a dispatcher going away meanwhile
    static QuindarMediationEvents* _current;
    static std::atomic<bool> initialized;
    // The game time of the latest frame, for delays queued from threads that may not read the clock.
    static std::atomic<float> frameTime;

    mutable std::mutex actionsMutex;
    std::vector<Action> _actions;  // guarded by actionsMutex
    mutable std::mutex delayedMutex;
    std::vector<DelayedQueueItem> _delayed;  // guarded by delayedMutex
    // The batch being run; main thread only. Both keep their capacity from frame to frame.
    std::vector<Action> _currentActions;
    std::vector<DelayedQueueItem> _currentDelayed;
};

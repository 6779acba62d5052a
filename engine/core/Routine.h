// Routines: C++20 coroutines owned by a behaviour that wait for game time, real time, the next
// frame, the end of the frame or a condition. The scene's scheduler resumes them at fixed points
// of the frame loop; deactivating the owner's object stops them before any further resume.
#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Behaviour;

struct WaitForSeconds {
    float seconds;  // game time: a time scale of 0 holds it
};
struct WaitForSecondsRealtime {
    float seconds;  // real time: runs on while the game time is frozen
};
struct NextFrame {};
struct WaitForEndOfFrame {};
struct WaitUntil {
    std::function<bool()> condition;  // checked once per frame
};

class Routine {
public:
    enum class Wait { None, NextFrame, GameTime, RealTime, EndOfFrame, Until, Child };

    struct promise_type {
        Wait wait = Wait::None;
        double until = 0.0;
        int frame = 0;  // frame in which the routine last suspended
        std::function<bool()> condition;
        std::coroutine_handle<promise_type> pendingChild;  // a routine awaited by this one

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        // Frames come from a pool of finished ones (see RoutineFramePool.h).
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;

        std::suspend_always await_transform(WaitForSeconds w);
        std::suspend_always await_transform(WaitForSecondsRealtime w);
        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(WaitForEndOfFrame);
        std::suspend_always await_transform(WaitUntil w);
        std::suspend_always await_transform(Routine child);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle(other.handle) { other.handle = nullptr; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    Handle release() {
        Handle h = handle;
        handle = nullptr;
        return h;
    }

private:
    explicit Routine(Handle h) : handle(h) {}
    Handle handle;
};

// Names a started routine; 0 names none.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    // Runs the routine at once up to its first wait.
    RoutineHandle start(Behaviour* owner, Routine routine);
    void stop(RoutineHandle handle);
    void stopAll(const Behaviour* owner);
    bool isRunning(RoutineHandle handle) const;
    size_t runningCount() const;

    uint64_t invoke(Behaviour* owner, std::function<void()> call, float delaySeconds);
    void cancelInvoke(uint64_t id);
    void cancelInvokes(const Behaviour* owner);
    bool isInvoking(const Behaviour* owner) const;
    size_t pendingInvokeCount() const { return invokes.size(); }

    // Frame loop hooks.
    void resumeFrameWaits();
    void runDueInvokes();
    void resumeEndOfFrame();

private:
    struct Entry {
        uint64_t id = 0;
        Behaviour* owner = nullptr;
        Routine::Handle handle;
        uint64_t parent = 0;
        uint64_t child = 0;
        bool running = false;
        bool stopRequested = false;
        bool dead = false;
    };
    struct Invoke {
        uint64_t id;
        Behaviour* owner;
        double due;
        std::function<void()> call;
    };

    uint64_t startInternal(Behaviour* owner, Routine::Handle handle, uint64_t parent);
    void resume(Entry* entry);
    void complete(Entry* entry);
    void kill(Entry* entry);
    Entry* findEntry(uint64_t id) const;
    void compact();

    std::vector<std::unique_ptr<Entry>> entries;
    std::vector<std::unique_ptr<Entry>> spareEntries;  // finished ones, reused by the next starts
    std::vector<Invoke> invokes;
    uint64_t nextId = 1;
    int depth = 0;  // nesting of resume calls; compaction waits until it is 0
};

}  // namespace engine

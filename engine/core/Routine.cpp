/*
 * Runs coroutines cooperatively: each co_await stores a wait kind and its deadline or condition in
 * the promise and suspends, and the scheduler's frame passes later read those fields to decide
 * whether to resume. An awaited child becomes an entry of its own, linked to its parent by ids,
 * and the passes skip the parent until the child completes. Finished and stopped entries are only
 * marked dead, because resumes can nest while the list is being walked; compact removes them once
 * no resume is active. Delayed calls sit in a separate list but take ids from the same counter.
 */
#include "engine/core/Routine.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/RoutineFramePool.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
constexpr std::size_t sparesKept = 256;
}

void* Routine::promise_type::operator new(std::size_t size) {
    return routine_frames::take(size);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    routine_frames::give(frame, size);
}

// Logs and swallows the exception. The coroutine then reaches its final suspend, so the scheduler
// treats it as finished and an awaiting parent carries on.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        log().error("A routine stopped on an exception: {}", e.what());
    } catch (...) {
        log().error("A routine stopped on an unknown exception");
    }
}

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
    wait = Wait::GameTime;
    until = Time::state().time + static_cast<double>(w.seconds);
    // Matters even for a delay of 0: resumeFrameWaits skips a routine that suspended in the
    // current frame.
    frame = Time::frameCount();
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    wait = Wait::RealTime;
    until = static_cast<double>(Time::realtimeSinceStartup()) + static_cast<double>(w.seconds);
    frame = Time::frameCount();
    return {};
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    wait = Wait::NextFrame;
    frame = Time::frameCount();
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitForEndOfFrame) {
    wait = Wait::EndOfFrame;
    frame = Time::frameCount();
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    wait = Wait::Until;
    condition = std::move(w.condition);
    frame = Time::frameCount();
    return {};
}

std::suspend_always Routine::promise_type::await_transform(Routine child) {
    wait = Wait::Child;
    // The promise only holds the child's frame for now; the scheduler starts it once this routine
    // has really suspended.
    pendingChild = child.release();
    frame = Time::frameCount();
    return {};
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle) handle.destroy();
        handle = other.handle;
        other.handle = nullptr;
    }
    return *this;
}

// Starting or awaiting a routine releases its handle first, so only one that was never handed over
// destroys its frame here.
Routine::~Routine() {
    if (handle) handle.destroy();
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : entries)
        if (!e->dead && e->handle) e->handle.destroy();
}

RoutineHandle RoutineScheduler::start(Behaviour* owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return {};
    // The routine may already have finished when its handle is returned; isRunning then gives
    // false.
    return RoutineHandle{startInternal(owner, h, 0)};
}

uint64_t RoutineScheduler::startInternal(Behaviour* owner, Routine::Handle handle, uint64_t parent) {
    std::unique_ptr<Entry> entry;
    if (spareEntries.empty()) {
        entry = std::make_unique<Entry>();
    } else {
        entry = std::move(spareEntries.back());
        spareEntries.pop_back();
        *entry = Entry{};
    }
    entry->id = nextId++;
    entry->owner = owner;
    entry->handle = handle;
    entry->parent = parent;
    Entry* raw = entry.get();
    const uint64_t id = raw->id;
    // Listed before the first resume, so the routine can already be found and stopped while it
    // runs. Entries live on the heap, so raw stays valid when a nested start grows the vector.
    entries.push_back(std::move(entry));
    resume(raw);
    return id;
}

RoutineScheduler::Entry* RoutineScheduler::findEntry(uint64_t id) const {
    for (const auto& e : entries)
        if (e->id == id && !e->dead) return e.get();
    return nullptr;
}

// Runs the routine to its next suspension, then settles what came of it: a stop asked for
// meanwhile wins over completion, and completion over starting a child.
void RoutineScheduler::resume(Entry* entry) {
    ++depth;
    entry->running = true;
    entry->handle.resume();
    entry->running = false;
    auto& promise = entry->handle.promise();
    if (entry->stopRequested) {
        kill(entry);
    } else if (entry->handle.done()) {
        complete(entry);
    } else if (promise.wait == Routine::Wait::Child && promise.pendingChild) {
        Routine::Handle child = promise.pendingChild;
        promise.pendingChild = nullptr;
        const uint64_t parentId = entry->id;
        // Set beforehand because the child may finish inside startInternal, and complete wakes the
        // parent only if this id matches. With nextId at 8, child becomes 8 and the new entry gets
        // 8.
        entry->child = nextId;  // the id startInternal is about to give
        startInternal(entry->owner, child, parentId);
    }
    --depth;
}

void RoutineScheduler::complete(Entry* entry) {
    entry->handle.destroy();
    entry->handle = nullptr;
    entry->dead = true;
    if (entry->parent == 0) return;
    Entry* parent = findEntry(entry->parent);
    // The parent goes on within this same call rather than in the next frame. Its child id is
    // cleared first, since the passes skip any entry that still has one.
    if (parent && parent->child == entry->id && !parent->running) {
        parent->child = 0;
        resume(parent);
    }
}

void RoutineScheduler::kill(Entry* entry) {
    if (entry->dead) return;
    // A coroutine must not be destroyed while it is executing, so the request is noted and resume
    // carries it out after the next suspension.
    if (entry->running) {
        entry->stopRequested = true;
        return;
    }
    // Stops the whole chain of awaited routines from the innermost outwards; kill does not go
    // through complete, so no parent is woken on the way.
    if (entry->child)
        if (Entry* child = findEntry(entry->child)) kill(child);
    entry->handle.destroy();
    entry->handle = nullptr;
    entry->dead = true;
}

void RoutineScheduler::stop(RoutineHandle handle) {
    if (Entry* e = findEntry(handle.id)) kill(e);
}

// Children carry their parent's owner, so they match here too, unless killing the parent has
// already taken them. The owner's delayed calls are dropped as well.
void RoutineScheduler::stopAll(const Behaviour* owner) {
    for (size_t i = 0; i < entries.size(); ++i) {
        Entry* e = entries[i].get();
        if (!e->dead && e->owner == owner) kill(e);
    }
    cancelInvokes(owner);
}

bool RoutineScheduler::isRunning(RoutineHandle handle) const {
    const Entry* e = findEntry(handle.id);
    // A routine with a stop pending no longer counts as running here, though runningCount includes
    // it until it is dead.
    return e && !e->stopRequested;
}

size_t RoutineScheduler::runningCount() const {
    return static_cast<size_t>(
        std::count_if(entries.begin(), entries.end(), [](const auto& e) { return !e->dead; }));
}

void RoutineScheduler::resumeFrameWaits() {
    const int frame = Time::frameCount();
    const double gameTime = Time::state().time;
    const double realTime = Time::realtimeSinceStartup();
    const size_t count = entries.size();  // routines started during this pass wait for the next frame
    for (size_t i = 0; i < count; ++i) {
        Entry* e = entries[i].get();
        if (e->dead || e->running || e->child) continue;
        auto& p = e->handle.promise();
        // A routine that suspended in frame 10 is looked at from frame 11 on, so a loop of short
        // waits takes one step per frame.
        if (p.frame >= frame) continue;
        bool ready = false;
        switch (p.wait) {
            case Routine::Wait::NextFrame:
                ready = true;
                break;
            case Routine::Wait::GameTime:
                ready = gameTime >= p.until;
                break;
            case Routine::Wait::RealTime:
                ready = realTime >= p.until;
                break;
            case Routine::Wait::Until:
                // A missing condition counts as met.
                ready = !p.condition || p.condition();
                break;
            default:
                break;
        }
        if (ready) resume(e);
    }
    compact();
}

// There is no frame check here, so a routine that began this wait during the update resumes in the
// same frame. Each index is visited once, so one that waits again stays suspended until the next
// call.
void RoutineScheduler::resumeEndOfFrame() {
    const size_t count = entries.size();
    for (size_t i = 0; i < count; ++i) {
        Entry* e = entries[i].get();
        if (e->dead || e->running || e->child) continue;
        if (e->handle.promise().wait == Routine::Wait::EndOfFrame) resume(e);
    }
    compact();
}

void RoutineScheduler::compact() {
    // A resume further up the stack still holds entry pointers, so removal waits for a later pass.
    if (depth > 0) return;
    size_t kept = 0;
    for (auto& e : entries) {
        // Live entries slide forward in their old order: live, dead, live leaves kept at 2. With
        // none dead, each moves onto itself, which unique_ptr allows. Dead ones beyond sparesKept
        // are freed by the resize.
        if (!e->dead)
            entries[kept++] = std::move(e);
        else if (spareEntries.size() < sparesKept)
            spareEntries.push_back(std::move(e));
    }
    entries.resize(kept);
}

uint64_t RoutineScheduler::invoke(Behaviour* owner, std::function<void()> call, float delaySeconds) {
    const uint64_t id = nextId++;
    invokes.push_back(
        Invoke{id, owner, Time::state().time + static_cast<double>(delaySeconds), std::move(call)});
    return id;
}

void RoutineScheduler::cancelInvoke(uint64_t id) {
    for (auto& inv : invokes)
        if (inv.id == id) inv.call = nullptr;
}

void RoutineScheduler::cancelInvokes(const Behaviour* owner) {
    for (auto& inv : invokes)
        if (inv.owner == owner) inv.call = nullptr;
}

bool RoutineScheduler::isInvoking(const Behaviour* owner) const {
    return std::any_of(invokes.begin(), invokes.end(),
                       [owner](const Invoke& inv) { return inv.owner == owner && inv.call; });
}

void RoutineScheduler::runDueInvokes() {
    const double now = Time::state().time;
    // Calls made by an invoked call join the list and run once they are due.
    for (size_t i = 0; i < invokes.size(); ++i) {
        if (!invokes[i].call || invokes[i].due > now) continue;
        // Moved to a local because the call may invoke again and reallocate the list under itself.
        // The slot is emptied first, so it cannot run twice and no longer counts as invoking.
        auto call = std::move(invokes[i].call);
        invokes[i].call = nullptr;
        call();
    }
    invokes.erase(std::remove_if(invokes.begin(), invokes.end(), [](const Invoke& inv) { return !inv.call; }),
                  invokes.end());
}

}  // namespace engine

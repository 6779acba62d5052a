/*
 * Queues callables from any thread and runs them from the main thread's frame step. The static
 * entry points find the live dispatcher through _current, which awake sets and onDisable or
 * onDestroy clears; without one the action is dropped. Actions with no delay go to one list and
 * delayed ones to another, and update empties the first before it looks at the second. Locks nest
 * in one order, currentMutex before a list's mutex, and update holds none of them while an action
 * runs, so actions can queue more.
 */
#include "game/ads/mediation/QuindarMediationEvents.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

std::mutex QuindarMediationEvents::currentMutex;
QuindarMediationEvents* QuindarMediationEvents::_current = nullptr;
std::atomic<bool> QuindarMediationEvents::initialized{false};
std::atomic<float> QuindarMediationEvents::frameTime{0.0f};

void QuindarMediationEvents::Initialize() {
    if (initialized.load()) return;
    engine::Scene* scene = engine::Scene::current();
    if (scene == nullptr) {
        engine::log().error(
            "QuindarMediationEvents: no scene to run in; mediation callbacks will be dropped");
        return;
    }
    initialized.store(true);
    scene->createObject("QuindarMediationEvents").addComponent<QuindarMediationEvents>();
}

void QuindarMediationEvents::awake() {
    // One scene lives for the whole run, so keeping the object across scene changes is given.
    std::lock_guard<std::mutex> lock(currentMutex);
    _current = this;
    // Set here as well as in Initialize, so a dispatcher that got into the scene another way also
    // stops Initialize from adding a second.
    initialized.store(true);
    frameTime.store(engine::Time::time());
}

void QuindarMediationEvents::onDisable() {
    std::lock_guard<std::mutex> lock(currentMutex);
    // Another dispatcher may have taken over in its own awake; this one must not unregister it.
    if (_current == this) _current = nullptr;
}

void QuindarMediationEvents::onDestroy() {
    std::lock_guard<std::mutex> lock(currentMutex);
    if (_current == this) _current = nullptr;
    // Gone with its scene: the next scene's start makes a dispatcher of its own.
    if (_current == nullptr) initialized.store(false);
}

QuindarMediationEvents* QuindarMediationEvents::Current() {
    std::lock_guard<std::mutex> lock(currentMutex);
    return _current;
}

void QuindarMediationEvents::QueueOnMainThread(Action action) {
    QueueOnMainThread(std::move(action), 0.0f);
}

void QuindarMediationEvents::QueueOnMainThread(Action action, float time) {
    // Held through the append as well as the check, so onDisable and onDestroy wait and the
    // dispatcher cannot unregister in between.
    std::lock_guard<std::mutex> lock(currentMutex);
    if (_current == nullptr) {
        engine::log().warn(
            "QuindarMediationEvents: no dispatcher is running; a mediation callback was dropped");
        return;
    }
    _current->queue(std::move(action), time);
}

void QuindarMediationEvents::queue(Action action, float time) {
    if (time != 0.0f) {
        // The main thread reads its clock; other threads take the time of the latest frame.
        const float now = engine::MainThread::isCurrent() ? engine::Time::time() : frameTime.load();
        std::lock_guard<std::mutex> lock(delayedMutex);
        // The due time is absolute: a delay of 0.5 queued at game time 10.0 is due at 10.5.
        _delayed.push_back({now + time, std::move(action)});
        return;
    }
    std::lock_guard<std::mutex> lock(actionsMutex);
    _actions.push_back(std::move(action));
}

void QuindarMediationEvents::update() {
    const float now = engine::Time::time();
    frameTime.store(now);
    {
        std::lock_guard<std::mutex> lock(actionsMutex);
        _currentActions.clear();
        // Swapping keeps the lock short, and an action queued by a running one lands in _actions,
        // not in the vector being looped over.
        _currentActions.swap(_actions);
    }
    for (auto& action : _currentActions)
        action();
    _currentActions.clear();

    {
        std::lock_guard<std::mutex> lock(delayedMutex);
        _currentDelayed.clear();
        if (!_delayed.empty()) {
            for (auto& item : _delayed)
                if (item.time <= now) _currentDelayed.push_back(std::move(item));
            // Moving an item out leaves its float time unchanged, so this test removes exactly the
            // items taken above. Due items run in the order they were queued, not by due time:
            // items due at 5.2 and then 5.1 run in that order at a 5.3 frame.
            std::erase_if(_delayed, [now](const DelayedQueueItem& item) { return item.time <= now; });
        }
    }
    for (auto& item : _currentDelayed)
        item.action();
    _currentDelayed.clear();
}

// The locks are taken one after the other, so the sum is not a single snapshot while other threads
// queue. Actions already taken into the running batch are not counted.
size_t QuindarMediationEvents::pendingCount() const {
    size_t count = 0;
    {
        std::lock_guard<std::mutex> lock(actionsMutex);
        count += _actions.size();
    }
    std::lock_guard<std::mutex> lock(delayedMutex);
    return count + _delayed.size();
}

/*
 * Turns changes of a component's flag, object or lifetime into paired onEnable and onDisable
 * calls, and forwards a behaviour's routines and delayed calls to the scene's scheduler. The
 * scheduler receives the behaviour as owner, which lets the stop-all and cancel-all calls find its
 * entries. The accessors go through the owner, so they work only once the component is attached to
 * an object.
 */
#include "engine/core/Component.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

Transform& Component::transform() const {
    return owner->transform();
}
Scene& Component::scene() const {
    return owner->scene();
}
const std::string& Component::name() const {
    return owner->name();
}

void Component::setEnabled(bool value) {
    if (enabledFlag == value) return;
    enabledFlag = value;
    refreshEnabledState();
}

// Safe to call repeatedly, since `enableCalled` lets only real changes through.
void Component::refreshEnabledState() {
    const bool shouldBeEnabled = isActiveAndEnabled();
    if (shouldBeEnabled && !started) scene().startsPending = true;
    if (shouldBeEnabled && !enableCalled) {
        // The flag changes before the call-back, so an onEnable that disables its own component
        // re-enters here and gets its onDisable.
        enableCalled = true;
        onEnable();
    } else if (!shouldBeEnabled && enableCalled) {
        enableCalled = false;
        onDisable();
    }
}

RoutineScheduler& Behaviour::routines() const {
    return scene().routines();
}

RoutineHandle Behaviour::startRoutine(Routine routine) {
    if (!gameObject().activeInHierarchy() || isDestroyed()) {
        engine::log().warn("Routine not started on inactive object \"{}\"", name());
        return {};
    }
    return routines().start(this, std::move(routine));
}

void Behaviour::stopRoutine(RoutineHandle handle) {
    routines().stop(handle);
}
void Behaviour::stopAllRoutines() {
    routines().stopAll(this);
}
bool Behaviour::isRoutineRunning(RoutineHandle handle) const {
    return routines().isRunning(handle);
}

uint64_t Behaviour::invoke(std::function<void()> call, float delaySeconds) {
    return routines().invoke(this, std::move(call), delaySeconds);
}
void Behaviour::cancelInvoke(uint64_t id) {
    routines().cancelInvoke(id);
}
void Behaviour::cancelInvokes() {
    routines().cancelInvokes(this);
}
bool Behaviour::isInvoking() const {
    return routines().isInvoking(this);
}

}  // namespace engine

// Components give game objects their behaviour. The scene calls a short, fixed list of
// call-backs; a component overrides only those it needs.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Scene;
class Collider;
struct Collision;

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject& gameObject() const { return *owner; }
    Transform& transform() const;
    Scene& scene() const;
    int instanceId() const { return id; }
    const std::string& name() const;

    bool enabled() const { return enabledFlag; }
    void setEnabled(bool value);
    bool isActiveAndEnabled() const;
    bool isDestroyed() const { return destroyed; }

    template <class T>
    T* getComponent() const;

    // Lifecycle, in the order the scene calls them.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    // The empty defaults mark themselves, so the scene stops calling a component that does not
    // override them (most objects on the road have nothing to do per frame).
    virtual void fixedUpdate() { idleCallbacks |= idleFixedUpdate; }
    virtual void update() { idleCallbacks |= idleUpdate; }
    virtual void lateUpdate() { idleCallbacks |= idleLateUpdate; }
    virtual void onDisable() {}
    virtual void onDestroy() {}

    virtual void onApplicationPause(bool /*paused*/) {}
    virtual void onApplicationFocus(bool /*focused*/) {}
    virtual void onApplicationQuit() {}

    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onCollisionEnter(const Collision& /*collision*/) {}
    virtual void onCollisionStay(const Collision& /*collision*/) {}

protected:
    // Called when the owner's object leaves the active hierarchy (before onDisable).
    virtual void onObjectDeactivated() {}

private:
    friend class GameObject;
    friend class Scene;

    void refreshEnabledState();

    static constexpr unsigned char idleFixedUpdate = 1;
    static constexpr unsigned char idleUpdate = 2;
    static constexpr unsigned char idleLateUpdate = 4;

    GameObject* owner = nullptr;
    int id = 0;
    bool enabledFlag = true;
    bool enableCalled = false;  // onEnable ran and onDisable has not yet
    bool started = false;
    bool destroyed = false;
    unsigned char idleCallbacks = 0;  // the per-frame defaults this component left as they are
};

// A component with routines and delayed calls. Deactivating its object stops them all.
class Behaviour : public Component {
public:
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle handle);
    void stopAllRoutines();
    bool isRoutineRunning(RoutineHandle handle) const;

    uint64_t invoke(std::function<void()> call, float delaySeconds);
    void cancelInvoke(uint64_t id);
    void cancelInvokes();
    bool isInvoking() const;

protected:
    void onObjectDeactivated() override { stopAllRoutines(); }
    RoutineScheduler& routines() const;
};

}  // namespace engine

#include "engine/core/GameObject.h"

inline bool engine::Component::isActiveAndEnabled() const {
    return !destroyed && enabledFlag && owner->activeInHierarchy();
}

template <class T>
T* engine::Component::getComponent() const {
    return owner->getComponent<T>();
}

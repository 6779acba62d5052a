// The single scene: owns every object, runs the frame loop, keeps the named templates and the
// scene systems. Frame order: fixed steps (fixedUpdate, physics, reports), input, update,
// routines waiting for a frame or time, delayed calls, lateUpdate, render, end-of-frame routines.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneSystem.h"
#include "engine/core/Time.h"

namespace engine {

class Scene {
public:
    using TemplateBuilder = std::function<GameObject&(Scene&)>;

    // The clock must outlive the scene. The scene resets Time on creation.
    explicit Scene(const Clock& clock);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    static Scene* current();  // the scene alive now, if any

    GameObject& createObject(std::string name, Transform* parent = nullptr);
    // Destroyed at the end of the frame (onDisable, then onDestroy, children too).
    void destroy(GameObject& object);
    void destroyImmediate(GameObject& object);

    void defineTemplate(const std::string& name, TemplateBuilder builder);
    bool hasTemplate(const std::string& name) const;
    // Makes a new copy of a named template; nullptr (and a log line) for an unknown name.
    GameObject* instantiate(const std::string& name);

    GameObject* find(const std::string& name) const;  // active objects only
    GameObject* findWithTag(const std::string& tag) const;
    size_t objectCount() const;

    void runFrame();
    // Fraction of a fixed step that game time has run past the last physics step (0 to 1).
    float fixedStepAlpha() const;

    void sendApplicationPause(bool paused);
    void sendApplicationFocus(bool focused);
    void sendApplicationQuit();

    RoutineScheduler& routines() { return scheduler; }

    template <class T>
    T* system() const;
    template <class T, class... Args>
    T& addSystem(Args&&... args);
    template <class T>
    T& getOrAddSystem();

private:
    friend class GameObject;
    friend class Component;

    void registerComponent(Component& component);
    void joinFrameLists(Component& component);  // once it has started
    void runPendingStarts();
    template <class Fn>
    void forEachLive(std::vector<Component*>& callers, unsigned char idleBit, Fn&& fn);
    void compactComponents();
    void flushPendingDestroys();

    const Clock& clock;
    std::vector<std::unique_ptr<GameObject>> objects;
    std::vector<Component*> liveComponents;  // in creation order; null where one was destroyed
    std::vector<Component*> unstarted;       // not yet started (inactive ones wait here), in creation order
    // The components still called each fixed step, frame and late frame: started ones in creation
    // order, less those found to keep the empty default.
    std::vector<Component*> fixedUpdaters;
    std::vector<Component*> updaters;
    std::vector<Component*> lateUpdaters;
    std::vector<GameObject*> pendingDestroys;
    std::map<std::string, TemplateBuilder> templates;
    std::vector<std::pair<std::type_index, std::unique_ptr<SceneSystem>>> systems;
    RoutineScheduler scheduler;
    double fixedAccumulator = 0.0;
    bool hasNullComponents = false;
    bool startsPending = false;  // a component may have become ready to start since the last walk
    bool tearingDown = false;
};

template <class T>
T* Scene::system() const {
    for (const auto& [type, sys] : systems)
        if (type == std::type_index(typeid(T))) return static_cast<T*>(sys.get());
    return nullptr;
}

template <class T, class... Args>
T& Scene::addSystem(Args&&... args) {
    auto made = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *made;
    systems.emplace_back(std::type_index(typeid(T)), std::move(made));
    return ref;
}

template <class T>
T& Scene::getOrAddSystem() {
    if (T* existing = system<T>()) return *existing;
    return addSystem<T>(*this);
}

}  // namespace engine

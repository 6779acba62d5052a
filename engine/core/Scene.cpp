#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"

namespace engine {
namespace {
Scene* currentScene = nullptr;
}

Scene::Scene(const Clock& clockSource) : clock(clockSource) {
    Time::reset();
    auto& t = Time::state();
    t.realStart = t.realNow = clock.now();
    currentScene = this;
    MainThread::markCurrent();
}

Scene::~Scene() {
    tearingDown = true;
    // Every component hears onDisable, then every component hears onDestroy.
    for (size_t i = 0; i < liveComponents.size(); ++i) {
        Component* c = liveComponents[i];
        if (!c || c->destroyed) continue;
        if (auto* b = dynamic_cast<Behaviour*>(c)) b->stopAllRoutines();
        if (c->enableCalled) {
            c->enableCalled = false;
            c->onDisable();
        }
    }
    for (size_t i = 0; i < liveComponents.size(); ++i) {
        Component* c = liveComponents[i];
        if (!c || c->destroyed) continue;
        c->destroyed = true;
        c->onDestroy();
    }
    objects.clear();
    systems.clear();
    if (currentScene == this) currentScene = nullptr;
}

Scene* Scene::current() {
    return currentScene;
}

GameObject& Scene::createObject(std::string name, Transform* parent) {
    objects.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& made = *objects.back();
    if (parent) made.transform().setParent(parent, false);
    return made;
}

void Scene::registerComponent(Component& component) {
    liveComponents.push_back(&component);
    unstarted.push_back(&component);
    // The frame lists take a component once it has started; room for every live one is made now,
    // while objects are being built, so a start in the middle of a race does not allocate.
    for (auto* list : {&fixedUpdaters, &updaters, &lateUpdaters})
        if (list->capacity() < liveComponents.capacity()) list->reserve(liveComponents.capacity());
}

void Scene::joinFrameLists(Component& component) {
    // In creation order, which is the order of instance ids: a pooled object that starts late
    // goes back among the older ones. Only started components are called, and starts happen
    // between the passes, so no pass sees a list change under it.
    for (auto* list : {&fixedUpdaters, &updaters, &lateUpdaters}) {
        size_t at = list->size();
        while (at > 0 && ((*list)[at - 1] == nullptr || (*list)[at - 1]->id > component.id))
            --at;
        list->insert(list->begin() + static_cast<std::ptrdiff_t>(at), &component);
    }
}

void Scene::destroy(GameObject& object) {
    if (object.pendingDestroy || object.destroyed) return;
    object.pendingDestroy = true;
    pendingDestroys.push_back(&object);
}

void Scene::destroyImmediate(GameObject& object) {
    if (object.destroyed) return;
    // Children first, then the object itself leaves the hierarchy.
    while (!object.transform().children().empty())
        destroyImmediate(object.transform().children().back()->gameObject());
    for (auto& c : object.componentList) {
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) b->stopAllRoutines();
        if (c->enableCalled) {
            c->enableCalled = false;
            c->onDisable();
        }
    }
    for (auto& c : object.componentList) {
        c->destroyed = true;
        c->onDestroy();
    }
    object.destroyed = true;
    object.transform().setParent(nullptr, false);
    // Pointer comparisons only: the lists hold every component, most of them far away in memory.
    auto ownedByObject = [&](const Component* slot) {
        for (const auto& c : object.componentList)
            if (c.get() == slot) return true;
        return false;
    };
    for (auto* list : {&liveComponents, &unstarted, &fixedUpdaters, &updaters, &lateUpdaters})
        for (auto& slot : *list)
            if (slot && ownedByObject(slot)) slot = nullptr;
    hasNullComponents = true;
    auto it = std::find_if(objects.begin(), objects.end(), [&](const auto& o) { return o.get() == &object; });
    if (it != objects.end()) objects.erase(it);
}

void Scene::flushPendingDestroys() {
    while (!pendingDestroys.empty()) {
        GameObject* object = pendingDestroys.back();
        pendingDestroys.pop_back();
        // A parent destroyed earlier in this loop took its children along.
        bool stillOwned =
            std::any_of(objects.begin(), objects.end(), [&](const auto& o) { return o.get() == object; });
        if (stillOwned) destroyImmediate(*object);
    }
}

void Scene::defineTemplate(const std::string& name, TemplateBuilder builder) {
    templates[name] = std::move(builder);
}

bool Scene::hasTemplate(const std::string& name) const {
    return templates.count(name) != 0;
}

GameObject* Scene::instantiate(const std::string& name) {
    auto it = templates.find(name);
    if (it == templates.end()) {
        log().error("No template named \"{}\"", name);
        return nullptr;
    }
    return &it->second(*this);
}

GameObject* Scene::find(const std::string& name) const {
    for (const auto& o : objects)
        if (o->activeInHierarchy() && o->name() == name) return o.get();
    return nullptr;
}

GameObject* Scene::findWithTag(const std::string& tag) const {
    for (const auto& o : objects)
        if (o->activeInHierarchy() && o->tag() == tag) return o.get();
    return nullptr;
}

size_t Scene::objectCount() const {
    return objects.size();
}

template <class Fn>
void Scene::forEachLive(std::vector<Component*>& callers, unsigned char idleBit, Fn&& fn) {
    // Components added during the pass wait for the next one.
    const size_t count = callers.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = callers[i];
        // A component is enabled (onEnable ran, onDisable not yet) exactly while it is active and
        // enabled; its own flag is read first, so a pooled one parked on an inactive object costs
        // no look at that object.
        if (!c || !c->enableCalled || !c->isActiveAndEnabled()) continue;
        fn(*c);
        // The slot is null if the call destroyed the component at once.
        if (callers[i] == c && (c->idleCallbacks & idleBit)) {
            callers[i] = nullptr;
            hasNullComponents = true;
        }
    }
}

void Scene::runPendingStarts() {
    // Only the components that have not started are walked (this runs several times a frame);
    // a start may add components, which join the end of the list and start in the same pass.
    // Inactive pooled objects wait here for long, so the walk runs only once one may be ready.
    if (!startsPending) return;
    startsPending = false;
    size_t kept = 0;
    for (size_t i = 0; i < unstarted.size(); ++i) {
        Component* c = unstarted[i];
        if (c == nullptr || c->started || c->destroyed) continue;
        if (c->isActiveAndEnabled()) {
            c->started = true;
            joinFrameLists(*c);
            c->start();
        } else {
            unstarted[kept++] = c;
        }
    }
    unstarted.resize(kept);
}

void Scene::compactComponents() {
    if (!hasNullComponents) return;
    for (auto* list : {&liveComponents, &fixedUpdaters, &updaters, &lateUpdaters})
        list->erase(std::remove(list->begin(), list->end(), nullptr), list->end());
    hasNullComponents = false;
}

float Scene::fixedStepAlpha() const {
    const double step = Time::state().fixedDeltaTime;
    return step > 0.0 ? static_cast<float>(std::clamp(fixedAccumulator / step, 0.0, 1.0)) : 0.0f;
}

void Scene::runFrame() {
    // Work handed over by other threads comes first, before this frame's time is counted.
    MainThread::runPosted();
    auto& t = Time::state();
    const double now = clock.now();
    const double realDelta = std::max(0.0, now - t.realNow);
    t.realNow = now;
    t.unscaledDeltaTime = static_cast<float>(std::min(realDelta, static_cast<double>(t.maximumDeltaTime)));
    t.unscaledTime += t.unscaledDeltaTime;
    t.deltaTime = t.unscaledDeltaTime * t.timeScale;
    t.time += t.deltaTime;
    ++t.frameCount;

    runPendingStarts();

    // Fixed steps catch game time up with the physics clock.
    fixedAccumulator += t.deltaTime;
    const double step = t.fixedDeltaTime;
    while (fixedAccumulator >= step - 1e-9) {
        fixedAccumulator -= step;
        t.inFixedStep = true;
        t.fixedTime += step;
        forEachLive(fixedUpdaters, Component::idleFixedUpdate, [](Component& c) { c.fixedUpdate(); });
        for (auto& [type, sys] : systems)
            sys->fixedStep(static_cast<float>(step));
        t.inFixedStep = false;
        runPendingStarts();
    }
    if (fixedAccumulator < 0.0) fixedAccumulator = 0.0;

    for (auto& [type, sys] : systems)
        sys->beforeUpdate();
    runPendingStarts();
    forEachLive(updaters, Component::idleUpdate, [](Component& c) { c.update(); });
    scheduler.resumeFrameWaits();
    scheduler.runDueInvokes();
    forEachLive(lateUpdaters, Component::idleLateUpdate, [](Component& c) { c.lateUpdate(); });
    for (auto& [type, sys] : systems)
        sys->render();
    scheduler.resumeEndOfFrame();

    flushPendingDestroys();
    compactComponents();
}

void Scene::sendApplicationPause(bool paused) {
    for (size_t i = 0; i < liveComponents.size(); ++i)
        if (Component* c = liveComponents[i]; c && c->isActiveAndEnabled()) c->onApplicationPause(paused);
}

void Scene::sendApplicationFocus(bool focused) {
    for (size_t i = 0; i < liveComponents.size(); ++i)
        if (Component* c = liveComponents[i]; c && c->isActiveAndEnabled()) c->onApplicationFocus(focused);
}

void Scene::sendApplicationQuit() {
    for (size_t i = 0; i < liveComponents.size(); ++i)
        if (Component* c = liveComponents[i]; c && c->isActiveAndEnabled()) c->onApplicationQuit();
}

}  // namespace engine

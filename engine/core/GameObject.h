// A scene object: a name, tag, layer, active flag, a transform and its components.
// The scene owns every object; components are owned by their object.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Transform.h"

namespace engine {

class Component;
class Scene;

// Components and the transform refer back to their object by address, so it can be neither copied
// nor moved.
class GameObject {
public:
    GameObject(Scene& scene, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    // Defined in the source file, because destroying the component list needs the full Component
    // type, which is only declared here.
    ~GameObject();

    int instanceId() const { return id; }
    const std::string& name() const { return objectName; }
    void setName(std::string value) { objectName = std::move(value); }
    const std::string& tag() const { return objectTag; }
    void setTag(std::string value) { objectTag = std::move(value); }
    bool compareTag(const std::string& value) const { return objectTag == value; }
    int layer() const { return objectLayer; }
    void setLayer(int value) { objectLayer = value; }

    bool activeSelf() const { return activeSelfFlag; }
    // A stored result, updated when the own flag or the parent changes. It can be false while
    // activeSelf() is true, for example under an inactive parent.
    bool activeInHierarchy() const { return activeInHierarchyFlag; }
    void setActive(bool value);

    Transform& transform() { return objectTransform; }
    const Transform& transform() const { return objectTransform; }
    Scene& scene() const { return *owningScene; }
    bool isDestroyed() const { return destroyed; }

    template <class T, class... Args>
    T& addComponent(Args&&... args);
    template <class T>
    T* getComponent() const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return componentList; }

private:
    friend class Transform;
    friend class Scene;

    Component& attach(std::unique_ptr<Component> component);
    void parentChanged() { refreshHierarchyActivation(); }
    void refreshHierarchyActivation();

    Scene* owningScene;
    int id;
    std::string objectName;
    std::string objectTag = "Untagged";
    int objectLayer = 0;
    bool activeSelfFlag = true;
    bool activeInHierarchyFlag = true;
    bool destroyed = false;
    bool pendingDestroy = false;
    // Declared before the components, so it is destroyed after them and still exists while their
    // destructors run.
    Transform objectTransform;
    std::vector<std::unique_ptr<Component>> componentList;
};

// Builds the component in place and hands it to attach(). By the time the reference returns,
// awake() has run, and so has onEnable() if the object is active; values the caller sets
// afterwards are not visible to those two.
template <class T, class... Args>
T& GameObject::addComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    attach(std::move(component));
    return ref;
}

// Matches by dynamic_cast, so T may also be a base class. With several matches the one added first
// wins; with none the result is null.
template <class T>
T* GameObject::getComponent() const {
    for (const auto& c : componentList)
        if (auto* match = dynamic_cast<T*>(c.get())) return match;
    return nullptr;
}

// Searches depth first, the object itself before its children. Unless `includeInactive` is set, an
// inactive object ends the search of its whole branch.
template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchyFlag) return nullptr;
    if (T* own = getComponent<T>()) return own;
    for (const Transform* child : objectTransform.children())
        if (T* found = child->gameObject().getComponentInChildren<T>(includeInactive)) return found;
    return nullptr;
}

// Appends to `out` without clearing it, so results of several calls can be gathered. Only object
// activity is tested: a disabled component on an active object is still included.
template <class T>
void GameObject::getComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchyFlag) return;
    for (const auto& c : componentList)
        if (auto* match = dynamic_cast<T*>(c.get())) out.push_back(match);
    for (const Transform* child : objectTransform.children())
        child->gameObject().getComponentsInChildren<T>(out, includeInactive);
}

}  // namespace engine

/*
 * Attaches components and spreads activation through the object tree. An object counts as active
 * when its own flag is set, it is not destroyed and its parent is active; a change is passed to
 * its components first, then to its children.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name)
    : owningScene(&scene), id(nextInstanceId()), objectName(std::move(name)), objectTransform(*this) {}

GameObject::~GameObject() = default;

Component& GameObject::attach(std::unique_ptr<Component> component) {
    Component& ref = *component;
    ref.owner = this;
    ref.id = nextInstanceId();
    // The component is listed and registered before awake(), so awake() can already find it
    // through getComponent(). It runs even on an inactive object, whereas onEnable waits for
    // activation.
    componentList.push_back(std::move(component));
    owningScene->registerComponent(ref);
    ref.awake();
    ref.refreshEnabledState();
    return ref;
}

void GameObject::setActive(bool value) {
    if (activeSelfFlag == value) return;
    activeSelfFlag = value;
    refreshHierarchyActivation();
}

void GameObject::refreshHierarchyActivation() {
    const Transform* parent = objectTransform.parent();
    const bool nowActive =
        activeSelfFlag && !destroyed && (!parent || parent->gameObject().activeInHierarchy());
    // An unchanged result ends the walk, as nothing below can differ either.
    if (nowActive == activeInHierarchyFlag) return;
    activeInHierarchyFlag = nowActive;
    // Index loops: a call-back may add components or children.
    for (size_t i = 0; i < componentList.size(); ++i) {
        Component* c = componentList[i].get();
        if (!nowActive) c->onObjectDeactivated();
        c->refreshEnabledState();
    }
    const auto& children = objectTransform.children();
    for (size_t i = 0; i < children.size(); ++i)
        children[i]->gameObject().refreshHierarchyActivation();
}

}  // namespace engine

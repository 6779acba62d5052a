// Builds a panel layout into scene objects under a UI root: a full-screen panel object with the
// described widgets, buttons and tweens below it, found afterwards by their names.
#pragma once

#include <map>
#include <string>

#include "content/ui/PanelLayout.h"
#include "engine/Engine.h"

namespace content {

struct BuiltPanel {
    engine::GameObject* panel = nullptr;
    std::map<std::string, engine::GameObject*> byName;

    // The object of a widget of this panel; null (and one log line) when the layout has none.
    engine::GameObject* find(const std::string& name) const;
    template <class T>
    T* get(const std::string& name) const {
        engine::GameObject* o = find(name);
        return o ? o->getComponent<T>() : nullptr;
    }
};

class PanelBuilder {
public:
    PanelBuilder() = delete;
    static BuiltPanel build(engine::Scene& scene, engine::Transform& root, const PanelLayout& layout);
};

}  // namespace content

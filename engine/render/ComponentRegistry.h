// The live list of one kind of render component (those active and enabled), kept by the
// components themselves in onEnable/onDisable so the renderer never searches the scene.
#pragma once

#include <algorithm>
#include <span>
#include <vector>

namespace engine {

template <class T>
class ComponentRegistry {
public:
    static void add(T* item) {
        auto& list = items();
        if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
    }
    // Keeps the order of the others, so drawing order is stable from frame to frame.
    static void remove(T* item) {
        auto& list = items();
        if (auto it = std::find(list.begin(), list.end(), item); it != list.end()) list.erase(it);
    }
    static std::span<T* const> all() { return items(); }

private:
    static std::vector<T*>& items() {
        static std::vector<T*> list;
        return list;
    }
};

}  // namespace engine

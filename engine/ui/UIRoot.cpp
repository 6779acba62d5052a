#include "engine/ui/UIRoot.h"

#include <algorithm>

#include "engine/render/ComponentRegistry.h"

namespace engine {

int UIRoot::activeHeight() const {
    const int low = std::max(1, minimumHeight);
    return std::clamp(manualHeight, low, std::max(low, maximumHeight));
}

float UIRoot::pixelScale(int screenHeight) const {
    return static_cast<float>(std::max(1, screenHeight)) / static_cast<float>(activeHeight());
}

float UIRoot::virtualWidth(int screenWidth, int screenHeight) const {
    return static_cast<float>(std::max(1, screenWidth)) / pixelScale(screenHeight);
}

UIRect UIRoot::virtualRect(int screenWidth, int screenHeight) const {
    return {0.0f, 0.0f, virtualWidth(screenWidth, screenHeight), static_cast<float>(activeHeight())};
}

glm::vec2 UIRoot::screenToVirtual(glm::vec2 pixels, int screenHeight) const {
    return pixels / pixelScale(screenHeight);
}

std::span<UIRoot* const> UIRoot::list() {
    return ComponentRegistry<UIRoot>::all();
}

void UIRoot::awake() {
    ComponentRegistry<UIRoot>::add(this);
}

void UIRoot::onDestroy() {
    ComponentRegistry<UIRoot>::remove(this);
}

}  // namespace engine

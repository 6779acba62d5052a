/*
 * Derives one scale, screen pixels per virtual pixel, from the scaling mode, and gets the virtual
 * size and point conversion by dividing by it. Sizes are raised to at least 1, so no division is
 * by zero.
 */
#include "engine/ui/UIRoot.h"

#include <algorithm>

#include "engine/render/ComponentRegistry.h"

namespace engine {

int UIRoot::activeHeight() const {
    const int low = std::max(1, minimumHeight);
    // std::clamp needs low <= high, so a maximum below the minimum is lifted to it: 320 and 200
    // give 320.
    return std::clamp(manualHeight, low, std::max(low, maximumHeight));
}

float UIRoot::pixelScale(int screenHeight) const {
    return static_cast<float>(std::max(1, screenHeight)) / static_cast<float>(activeHeight());
}

float UIRoot::pixelScale(int screenWidth, int screenHeight) const {
    const float byHeight = pixelScale(screenHeight);
    const float byWidth =
        static_cast<float>(std::max(1, screenWidth)) / static_cast<float>(std::max(1, manualWidth));
    switch (scaling) {
        case UIScaling::FitWidth:
            return byWidth;
        case UIScaling::FitBoth:
            // The smaller scale fits both extents: 1280 by 720 on a 720 by 1280 screen gives
            // min(0.5625, 1.78), so the virtual height grows to about 2276.
            return std::min(byWidth, byHeight);
        case UIScaling::FitHeight:
            break;
    }
    return byHeight;
}

float UIRoot::virtualWidth(int screenWidth, int screenHeight) const {
    return static_cast<float>(std::max(1, screenWidth)) / pixelScale(screenWidth, screenHeight);
}

float UIRoot::virtualHeight(int screenWidth, int screenHeight) const {
    return static_cast<float>(std::max(1, screenHeight)) / pixelScale(screenWidth, screenHeight);
}

UIRect UIRoot::virtualRect(int screenWidth, int screenHeight) const {
    return {0.0f, 0.0f, virtualWidth(screenWidth, screenHeight), virtualHeight(screenWidth, screenHeight)};
}

glm::vec2 UIRoot::screenToVirtual(glm::vec2 pixels, int screenWidth, int screenHeight) const {
    return pixels / pixelScale(screenWidth, screenHeight);
}

std::span<UIRoot* const> UIRoot::list() {
    return ComponentRegistry<UIRoot>::all();
}

void UIRoot::awake() {
    // Tied to awake and onDestroy, not to enabling, so a disabled root stays listed.
    ComponentRegistry<UIRoot>::add(this);
}

void UIRoot::onDestroy() {
    ComponentRegistry<UIRoot>::remove(this);
}

}  // namespace engine

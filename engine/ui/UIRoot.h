// The top of a UI tree. Layout happens in virtual pixels: the UI is scaled so that the
// virtual height fills the screen height, and the virtual width follows the screen's aspect.
#pragma once

#include <glm/vec2.hpp>
#include <span>

#include "engine/core/Component.h"
#include "engine/ui/UIRect.h"

namespace engine {

class UIRoot : public Component {
public:
    int manualHeight = 720;   // virtual pixels that fill the screen height
    int minimumHeight = 320;  // the virtual height never goes below this
    int maximumHeight = 1536;

    int activeHeight() const;
    // Screen pixels per virtual pixel.
    float pixelScale(int screenHeight) const;
    float virtualWidth(int screenWidth, int screenHeight) const;
    UIRect virtualRect(int screenWidth, int screenHeight) const;
    glm::vec2 screenToVirtual(glm::vec2 pixels, int screenHeight) const;

    // Every root that exists, active or not (the screen adaptation sets them all).
    static std::span<UIRoot* const> list();

    void awake() override;
    void onDestroy() override;
};

}  // namespace engine

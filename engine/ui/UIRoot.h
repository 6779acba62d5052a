// The top of a UI tree. Layout happens in virtual pixels: the UI is scaled so that the virtual
// height fills the screen height (or the virtual width the screen width, or whichever of the two
// is tighter), and the other extent follows the screen's aspect. A layout made for a landscape
// screen then keeps every widget on a portrait one, only farther apart.
#pragma once

#include <glm/vec2.hpp>
#include <span>

#include "engine/core/Component.h"
#include "engine/ui/UIRect.h"

namespace engine {

// Which extent of the virtual screen is fixed.
enum class UIScaling {
    FitHeight,  // manualHeight fills the screen height
    FitWidth,   // manualWidth fills the screen width
    FitBoth,    // the tighter of the two: both fit, the other extent grows
};

class UIRoot : public Component {
public:
    UIScaling scaling = UIScaling::FitHeight;
    int manualWidth = 1280;   // virtual pixels that fill the screen width (FitWidth, FitBoth)
    int manualHeight = 720;   // virtual pixels that fill the screen height
    int minimumHeight = 320;  // the virtual height never goes below this
    int maximumHeight = 1536;

    int activeHeight() const;
    // Screen pixels per virtual pixel when the height is fitted.
    float pixelScale(int screenHeight) const;
    // Screen pixels per virtual pixel under this root's scaling.
    float pixelScale(int screenWidth, int screenHeight) const;
    float virtualWidth(int screenWidth, int screenHeight) const;
    float virtualHeight(int screenWidth, int screenHeight) const;
    UIRect virtualRect(int screenWidth, int screenHeight) const;
    glm::vec2 screenToVirtual(glm::vec2 pixels, int screenWidth, int screenHeight) const;

    // Every root that exists, active or not (the screen adaptation sets them all).
    static std::span<UIRoot* const> list();

    void awake() override;
    void onDestroy() override;
};

}  // namespace engine

// A filled rectangle: a solid colour, a rounded rectangle, or a region of a texture, tinted by
// the widget colour. Fill amount 0..1 cuts it horizontally, vertically or like a clock hand
// (radial, from twelve o'clock clockwise): bars and timers.
#pragma once

#include <glm/vec4.hpp>
#include <memory>

#include "engine/render/Texture2D.h"
#include "engine/ui/UIWidget.h"

namespace engine {

enum class FillDirection { None, Horizontal, Vertical, Radial };

class UISprite : public UIWidget {
public:
    float cornerRadius = 0.0f;                 // virtual pixels; 0 is a sharp rectangle
    std::shared_ptr<Texture2D> texture;        // none: a solid colour
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};  // u, v, width, height of the region
    FillDirection fillDirection = FillDirection::None;
    float fillAmount = 1.0f;  // 0 to 1
    bool invertFill = false;  // fill from the right (top) instead
    // Nine-patch frame: the texture's borders (left, bottom, right, top, in texture pixels) keep
    // their size while the middle stretches; all zero draws the texture stretched whole.
    glm::vec4 border{0.0f};
    float borderScale = 1.0f;  // virtual pixels per texture pixel of the borders

    bool sliced() const { return texture && (border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0); }

    UIWidgetKind kind() const override { return UIWidgetKind::Sprite; }
};

}  // namespace engine

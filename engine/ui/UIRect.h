// A rectangle in the UI's virtual pixels: lower-left corner and size, Y up.
#pragma once

#include <glm/vec2.hpp>

namespace engine {

struct UIRect {
    float x = 0.0f, y = 0.0f;
    float width = 0.0f, height = 0.0f;

    float left() const { return x; }
    float right() const { return x + width; }
    float bottom() const { return y; }
    float top() const { return y + height; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool contains(glm::vec2 p) const { return p.x >= x && p.x <= right() && p.y >= y && p.y <= top(); }
    bool operator==(const UIRect&) const = default;
};

}  // namespace engine

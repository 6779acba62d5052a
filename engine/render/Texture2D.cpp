/*
 * Fills RGBA8 images in memory, either opaque white or as a vertical blend of two colours.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

#include "engine/core/Object.h"

namespace engine {

// The members are declared in this order, so data is sized from the clamped w and h.
Texture2D::Texture2D(int width, int height)
    : textureId(nextInstanceId()),
      w(std::max(1, width)),
      h(std::max(1, height)),
      data(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 255) {}

std::shared_ptr<Texture2D> Texture2D::verticalRamp(glm::vec4 bottom, glm::vec4 top, int rows) {
    auto t = std::make_shared<Texture2D>(1, rows);
    // At least 1, so a one-row ramp divides 0 by 1 and takes the bottom colour; with 64 rows, row
    // 63 gives 63/63, exactly the top.
    const int last = std::max(1, t->height() - 1);
    for (int y = 0; y < t->height(); ++y) {
        const glm::vec4 c = glm::mix(bottom, top, static_cast<float>(y) / static_cast<float>(last));
        auto byte = [](float v) {
            return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
        };
        t->setPixel(0, y, byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    }
    // Set after the loop because each setPixel call clears it.
    t->rampColors = Ramp{bottom, top};
    return t;
}

void Texture2D::setPixel(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    rampColors.reset();
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
    data[i] = r;
    data[i + 1] = g;
    data[i + 2] = b;
    data[i + 3] = a;
}

}  // namespace engine

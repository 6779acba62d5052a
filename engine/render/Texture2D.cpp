#include "engine/render/Texture2D.h"

#include <algorithm>

#include "engine/core/Object.h"

namespace engine {

Texture2D::Texture2D(int width, int height)
    : textureId(nextInstanceId()),
      w(std::max(1, width)),
      h(std::max(1, height)),
      data(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 255) {}

void Texture2D::setPixel(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
    data[i] = r;
    data[i + 1] = g;
    data[i + 2] = b;
    data[i + 3] = a;
}

}  // namespace engine

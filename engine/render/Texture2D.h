// An RGBA8 image that UI sprites draw from; made in code. The renderer uploads it once and
// again whenever its version moves on (markChanged).
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Texture2D {
public:
    Texture2D(int width, int height);

    int id() const { return textureId; }
    int width() const { return w; }
    int height() const { return h; }
    // Row 0 is the bottom row; four bytes per pixel.
    std::vector<uint8_t>& pixels() { return data; }
    const std::vector<uint8_t>& pixels() const { return data; }
    void setPixel(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a);

    void markChanged() { ++textureVersion; }
    uint32_t version() const { return textureVersion; }

    bool filterLinear = true;

private:
    int textureId;
    int w;
    int h;
    std::vector<uint8_t> data;
    uint32_t textureVersion = 1;
};

}  // namespace engine

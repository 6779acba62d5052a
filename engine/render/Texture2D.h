// An RGBA8 image that UI sprites draw from; made in code. The renderer uploads it once and
// again whenever its version moves on (markChanged).
#pragma once

#include <cstdint>
#include <glm/vec4.hpp>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

class Texture2D {
public:
    Texture2D(int width, int height);

    // One texel wide and `rows` high, from `bottom` in row 0 to `top` in the last row: a backdrop.
    static std::shared_ptr<Texture2D> verticalRamp(glm::vec4 bottom, glm::vec4 top, int rows = 64);
    struct Ramp {
        glm::vec4 bottom, top;
    };
    // The colours of a ramp that nothing has drawn over since it was made (setPixel, markChanged):
    // a renderer may colour a quad's corners with them instead of looking up its texels, which on
    // a software rasteriser cost more than the rest of a full-screen backdrop's pixels.
    const std::optional<Ramp>& ramp() const { return rampColors; }

    int id() const { return textureId; }
    int width() const { return w; }
    int height() const { return h; }
    // Row 0 is the bottom row; four bytes per pixel. Writes through here are seen once
    // markChanged is called.
    std::vector<uint8_t>& pixels() { return data; }
    const std::vector<uint8_t>& pixels() const { return data; }
    void setPixel(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a);

    void markChanged() {
        ++textureVersion;
        rampColors.reset();
    }
    uint32_t version() const { return textureVersion; }

    bool filterLinear = true;

private:
    int textureId;
    int w;
    int h;
    std::vector<uint8_t> data;
    uint32_t textureVersion = 1;
    std::optional<Ramp> rampColors;
};

}  // namespace engine

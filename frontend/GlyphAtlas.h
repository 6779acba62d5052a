// The glyphs of one font at one pixel size, baked once into a single-channel bitmap with
// stb_truetype, with the metrics to measure and lay out text (Latin-1: ASCII and accents, plus
// any code points asked for, such as the icons of an icon font).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace frontend {

struct GlyphQuad {
    float x0, y0, x1, y1;  // pixels, Y up: (x0, y0) is the lower-left corner
    float s0, t0, s1, t1;  // atlas coordinates of the lower-left and upper-right corners
};

class GlyphAtlas {
public:
    // `font` must outlive the atlas (the kerning table is read from it). Null when baking fails.
    // `extraCodepoints` are packed besides Latin-1 (the icons of an icon font).
    // Without `latin1` only ASCII (and the extra code points) is packed; the accented letters then
    // draw as '?'.
    static std::unique_ptr<GlyphAtlas> bake(const std::vector<uint8_t>& font, int pixelHeight,
                                            std::span<const uint32_t> extraCodepoints = {},
                                            bool latin1 = true);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    int pixelHeight() const { return size; }
    float ascent() const { return ascentPx; }    // above the baseline
    float descent() const { return descentPx; }  // below the baseline, negative
    float lineHeight() const { return ascentPx - descentPx + lineGapPx; }
    int width() const { return bitmapW; }
    int height() const { return bitmapH; }
    const std::vector<uint8_t>& bitmap() const { return pixels; }  // row 0 first; width() by height()
    // Frees the bitmap once the renderer holds it as a texture; the metrics and layout stay.
    void releaseBitmap();

    // Width of the widest line (lines split at '\n'), in pixels.
    float measure(std::string_view utf8) const;
    int lineCount(std::string_view utf8) const;
    // Lays out one line with its pen starting at x on the baseline; returns the pen's end.
    float layoutLine(std::string_view utf8, float x, float baseline, std::vector<GlyphQuad>& out) const;

private:
    GlyphAtlas() = default;
    struct Impl;
    float advance(uint32_t previous, uint32_t codepoint) const;

    std::unique_ptr<Impl> impl;
    int size = 0;
    float ascentPx = 0, descentPx = 0, lineGapPx = 0;
    int bitmapW = 0, bitmapH = 0;
    std::vector<uint8_t> pixels;
};

// Whether the text has a letter of the Latin-1 supplement (U+00A0 to U+00FF: accents and the like).
bool usesLatin1Supplement(std::string_view utf8);

// Decodes the next UTF-8 code point of `text` at `index` and moves `index` past it; invalid
// bytes read as U+FFFD.
uint32_t nextCodepoint(std::string_view text, size_t& index);

}  // namespace frontend

/*
 * Packs a font's glyphs into one bitmap with stb_truetype and lays text out from it. bake() stores
 * the glyph records in a fixed order, ASCII, Latin-1, then the extra code points, and glyphIndex()
 * depends on that order. Measuring and layout decode text with the same function and add the same
 * kerning, so widths and positions agree. Once baked, layout needs the records, the bitmap's
 * dimensions and the font data, but not the pixels.
 */
#include "frontend/GlyphAtlas.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include <algorithm>
#include <array>
#include <vector>

namespace frontend {
namespace {

constexpr int firstAscii = 32, asciiCount = 95;   // space to tilde
constexpr int firstLatin = 160, latinCount = 96;  // no-break space to y with diaeresis

}  // namespace

struct GlyphAtlas::Impl {
    stbtt_fontinfo info{};
    float scale = 1.0f;
    std::vector<stbtt_packedchar> chars = std::vector<stbtt_packedchar>(asciiCount + latinCount);
    std::vector<int> extra;  // code points packed after the Latin-1 ones, in order
    bool latin1 = true;      // the Latin-1 supplement is packed

    // 'A' (65) gives 33, U+00E9 (233) gives 95 + 233 - 160 = 168, and the first extra code point
    // gives 191. The Latin-1 slots are reserved even when that range is not packed, so the extra
    // indices do not shift.
    int glyphIndex(uint32_t cp) const {
        if (cp >= static_cast<uint32_t>(firstAscii) && cp < static_cast<uint32_t>(firstAscii + asciiCount))
            return static_cast<int>(cp) - firstAscii;
        if (cp >= static_cast<uint32_t>(firstLatin) && cp < static_cast<uint32_t>(firstLatin + latinCount))
            return latin1 ? asciiCount + static_cast<int>(cp) - firstLatin : '?' - firstAscii;
        for (size_t i = 0; i < extra.size(); ++i)
            if (static_cast<uint32_t>(extra[i]) == cp) return asciiCount + latinCount + static_cast<int>(i);
        return '?' - firstAscii;  // not in the atlas
    }
};

// Defined here because destroying the unique_ptr needs the complete Impl type.
GlyphAtlas::~GlyphAtlas() = default;

// Decodes one UTF-8 sequence at i, which must be inside the text, and moves i past it. The bytes
// C3 A9 give (3 << 6) | 0x29 = 0xE9 and move i by 2. Malformed input gives U+FFFD and still moves
// i by at least one byte, so the callers' loops end.
uint32_t nextCodepoint(std::string_view text, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    const uint8_t b0 = byte(i);
    int extra = 0;
    uint32_t cp = 0;
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1Fu;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0Fu;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07u;
    } else {
        ++i;
        return 0xFFFD;
    }
    if (i + static_cast<size_t>(extra) >= text.size()) {  // cut short
        i = text.size();
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        const uint8_t b = byte(i + static_cast<size_t>(k));
        if ((b & 0xC0) != 0x80) {
            // Stops on the offending byte instead of skipping it: after a stray lead byte followed
            // by 'A', the 'A' is still read next.
            i += static_cast<size_t>(k);
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3Fu);
    }
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

bool usesLatin1Supplement(std::string_view text) {
    // U+00A0 to U+00FF are the two-byte sequences led by 0xC2 and 0xC3.
    return std::any_of(text.begin(), text.end(), [](char c) {
        // Testing single bytes is enough, since continuation bytes lie between 0x80 and 0xBF and
        // cannot match. 0xC2 also leads U+0080 to U+009F, so those count as well.
        const auto b = static_cast<uint8_t>(c);
        return b == 0xC2 || b == 0xC3;
    });
}

std::unique_ptr<GlyphAtlas> GlyphAtlas::bake(const std::vector<uint8_t>& font, int pixelHeight,
                                             std::span<const uint32_t> extraCodepoints, bool latin1) {
    if (font.empty() || pixelHeight <= 0) return nullptr;
    std::unique_ptr<GlyphAtlas> atlas(new GlyphAtlas());
    atlas->impl = std::make_unique<Impl>();
    Impl& impl = *atlas->impl;
    impl.latin1 = latin1;
    for (uint32_t cp : extraCodepoints)
        impl.extra.push_back(static_cast<int>(cp));
    impl.chars.resize(static_cast<size_t>(asciiCount + latinCount) + impl.extra.size());
    const int offset = stbtt_GetFontOffsetForIndex(font.data(), 0);
    // stb keeps a pointer to the font bytes instead of a copy, and advance() reads kerning through
    // it later. The font vector must therefore outlive the atlas and stay unchanged.
    if (offset < 0 || !stbtt_InitFont(&impl.info, font.data(), offset)) return nullptr;
    impl.scale = stbtt_ScaleForPixelHeight(&impl.info, static_cast<float>(pixelHeight));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&impl.info, &ascent, &descent, &gap);
    atlas->size = pixelHeight;
    atlas->ascentPx = static_cast<float>(ascent) * impl.scale;
    atlas->descentPx = static_cast<float>(descent) * impl.scale;
    atlas->lineGapPx = static_cast<float>(gap) * impl.scale;

    // Small text gets horizontal oversampling for sharper edges; the bitmap grows until it fits.
    const unsigned oversample = pixelHeight < 40 ? 2 : 1;
    // Tried in steps of twice the area (256x256, 512x256, 512x512, ...), so the bitmap being packed
    // is never much more than twice what the glyphs take.
    for (int step = 0; step < 9; ++step) {
        // The width doubles on odd steps and the height on even ones, up to 4096x4096 at step 8.
        // If the glyphs do not fit there either, bake() returns null.
        const int side = 256 << ((step + 1) / 2);
        const int rows = 256 << (step / 2);
        atlas->bitmapW = side;
        atlas->bitmapH = rows;
        atlas->pixels.assign(static_cast<size_t>(side) * static_cast<size_t>(rows), 0);
        stbtt_pack_context pack;
        if (!stbtt_PackBegin(&pack, atlas->pixels.data(), side, rows, 0, 1, nullptr)) return nullptr;
        stbtt_PackSetOversampling(&pack, oversample, 1);
        const auto h = static_cast<float>(pixelHeight);
        stbtt_pack_range extra{};
        extra.font_size = h;
        extra.array_of_unicode_codepoints = impl.extra.data();
        extra.num_chars = static_cast<int>(impl.extra.size());
        extra.chardata_for_range = impl.chars.data() + asciiCount + latinCount;
        // A group that is switched off or empty counts as packed. Any group that does not fit
        // fails the whole try, and the next size starts over from a blank bitmap.
        const bool ok =
            stbtt_PackFontRange(&pack, font.data(), 0, h, firstAscii, asciiCount, impl.chars.data()) &&
            (!latin1 || stbtt_PackFontRange(&pack, font.data(), 0, h, firstLatin, latinCount,
                                            impl.chars.data() + asciiCount)) &&
            (impl.extra.empty() || stbtt_PackFontRanges(&pack, font.data(), 0, &extra, 1));
        stbtt_PackEnd(&pack);
        if (!ok) continue;
        // The packer fills rows from the top: the rows below the lowest glyph are cut off, which
        // leaves most atlases a fraction of the square they were packed in.
        int usedRows = 1;
        for (const stbtt_packedchar& c : impl.chars)
            usedRows = std::max(usedRows, static_cast<int>(c.y1) + 1);
        // Only the height is cut: rows keep their width, so dropping the tail of the pixel array
        // is enough. layoutLine() divides by this new height, so its texture coordinates match the
        // shortened bitmap.
        atlas->bitmapH = std::min(rows, usedRows);
        atlas->pixels.resize(static_cast<size_t>(side) * static_cast<size_t>(atlas->bitmapH));
        atlas->pixels.shrink_to_fit();
        return atlas;
    }
    return nullptr;
}

void GlyphAtlas::releaseBitmap() {
    // Swapping with an empty vector gives the memory back, which clear() would not do. The
    // bitmap's width and height stay, as layoutLine() still needs them.
    std::vector<uint8_t>().swap(pixels);
}

// Returns only the kerning between the two characters, in pixels; the callers add the glyph's own
// width. A previous of 0 means the start of a line, where there is nothing to kern against.
float GlyphAtlas::advance(uint32_t previous, uint32_t cp) const {
    const float kern = previous ? static_cast<float>(stbtt_GetCodepointKernAdvance(
                                      &impl->info, static_cast<int>(previous), static_cast<int>(cp))) *
                                      impl->scale
                                : 0.0f;
    return kern;
}

float GlyphAtlas::measure(std::string_view text) const {
    float widest = 0.0f, x = 0.0f;
    uint32_t previous = 0;
    for (size_t i = 0; i < text.size();) {
        const uint32_t cp = nextCodepoint(text, i);
        if (cp == '\n') {
            widest = std::max(widest, x);
            x = 0.0f;
            previous = 0;
            continue;
        }
        x += advance(previous, cp) + impl->chars[static_cast<size_t>(impl->glyphIndex(cp))].xadvance;
        previous = cp;
    }
    // The last line has no newline to close it, so its width is compared here.
    return std::max(widest, x);
}

int GlyphAtlas::lineCount(std::string_view text) const {
    // Counting bytes works because a newline byte cannot occur inside a multi-byte sequence. Empty
    // text is one line, and a trailing newline adds another.
    return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// Lays out text up to the first newline and returns the pen position after it, trailing spaces
// included.
float GlyphAtlas::layoutLine(std::string_view text, float x, float baseline,
                             std::vector<GlyphQuad>& out) const {
    uint32_t previous = 0;
    for (size_t i = 0; i < text.size();) {
        const uint32_t cp = nextCodepoint(text, i);
        if (cp == '\n') break;
        x += advance(previous, cp);
        float penX = x, penY = 0.0f;
        stbtt_aligned_quad q;
        // Moves penX on by the glyph's width. penY stays 0, so the quad is relative to the
        // baseline.
        stbtt_GetPackedQuad(impl->chars.data(), bitmapW, bitmapH, impl->glyphIndex(cp), &penX, &penY, &q, 0);
        // stb's y grows downward from the baseline; ours grows upward.
        const bool blank = cp == ' ' || cp == 0xA0;
        // With the baseline at 100, a quad from y0 = -10 to y1 = 2 becomes bottom 98 and top 110,
        // and t1 moves to the bottom with y1. Blanks add no quad but still advance the pen.
        if (!blank && q.x1 > q.x0)
            out.push_back({q.x0, baseline - q.y1, q.x1, baseline - q.y0, q.s0, q.t1, q.s1, q.t0});
        x = penX;
        previous = cp;
    }
    return x;
}

}  // namespace frontend

/*
 * Reads a font file into memory and bakes glyph atlases from those bytes on demand. Atlases with
 * and without accents are cached apart by pixel size, and a full one is preferred whenever it
 * exists. Nothing here removes an atlas, so a returned pointer holds as long as the font.
 */
#include "frontend/Font.h"

#include <algorithm>
#include <fstream>

#include "engine/core/Log.h"

namespace frontend {

std::unique_ptr<Font> Font::load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) {
        engine::log().error("Font file {} cannot be read", file.string());
        return nullptr;
    }
    std::unique_ptr<Font> font(new Font());
    // The file was opened at its end, so this position is its size; a failed query gives -1, which
    // the next line turns into 0.
    const std::streamoff size = in.tellg();
    font->data.resize(static_cast<size_t>(std::max<std::streamoff>(size, 0)));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(font->data.data()), static_cast<std::streamsize>(font->data.size()));
    if (!in) font->data.clear();
    // A trial bake whose result is thrown away: it only tests that the bytes are a usable font.
    if (!GlyphAtlas::bake(font->data, 16)) {
        engine::log().error("Font file {} is not a TrueType font", file.string());
        return nullptr;
    }
    return font;
}

std::unique_ptr<Font> Font::loadIcons(const std::filesystem::path& file, std::vector<uint32_t> codepoints) {
    auto font = load(file);
    if (font) font->extra = std::move(codepoints);
    return font;
}

int Font::bakedSizeFor(int pixelHeight) {
    constexpr int exactUpTo = 48;
    constexpr int largest = 256;
    const int size = std::clamp(pixelHeight, 4, largest);
    if (size <= exactUpTo) return size;
    int step = exactUpTo;
    // Sizes above 48 climb 60, 75, 93, 116, 145, 181, 226, 256, so 50 is drawn from 60 and 61 from
    // 75.
    while (step < size)
        step = std::min(largest, step + step / 4);
    return step;
}

GlyphAtlas* Font::atlas(int pixelHeight, bool accents) {
    const int size = std::clamp(pixelHeight, 4, 256);
    if (auto it = atlases.find(size); it != atlases.end()) return it->second.get();
    const bool full = accents;
    auto& baked = full ? atlases : plainAtlases;
    if (auto it = baked.find(size); it != baked.end()) return it->second.get();
    auto made = GlyphAtlas::bake(data, size, extra, full);
    if (!made) engine::log().error("Glyphs at {} pixels could not be baked", size);
    // A failed bake is stored as null too, so it is logged once and not tried again at every call.
    return baked.emplace(size, std::move(made)).first->second.get();
}

std::filesystem::path Font::regularPath() {
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

std::filesystem::path Font::boldPath() {
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
}

std::filesystem::path Font::iconsPath() {
    return "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";
}

}  // namespace frontend

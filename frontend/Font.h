// A TrueType font file read once, with a glyph atlas baked on first use of each pixel size.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "frontend/GlyphAtlas.h"

namespace frontend {

class Font {
public:
    // Null and one log line when the file cannot be read or is not a font.
    static std::unique_ptr<Font> load(const std::filesystem::path& file);
    // An icon font: every atlas also holds these code points.
    static std::unique_ptr<Font> loadIcons(const std::filesystem::path& file,
                                           std::vector<uint32_t> codepoints);

    // The atlas for a pixel height (clamped to 4..256); baked the first time it is asked for. An
    // atlas asked for without `accents` holds only ASCII and the extra code points: half the
    // memory, and half the milliseconds of the frame that first shows text of that size (a label
    // pulsing through new sizes bakes one a few frames). Text with accented letters asks for them,
    // and the full atlas of that size then serves both.
    GlyphAtlas* atlas(int pixelHeight, bool accents = true);
    // The size whose atlas draws text of this pixel height: exact up to 48 pixels, above that one
    // of a few sizes a quarter apart (never smaller than asked, at most 256), so a label that grows
    // or shrinks over many frames bakes a handful of atlases instead of one per size it passes.
    static int bakedSizeFor(int pixelHeight);
    size_t bakedSizes() const { return atlases.size() + plainAtlases.size(); }

    static std::filesystem::path regularPath();  // DejaVu Sans
    static std::filesystem::path boldPath();     // DejaVu Sans Bold
    static std::filesystem::path iconsPath();    // Material Icons

private:
    Font() = default;
    std::vector<uint8_t> data;
    std::vector<uint32_t> extra;                              // icon code points baked into every atlas
    std::map<int, std::unique_ptr<GlyphAtlas>> atlases;       // with the accented letters
    std::map<int, std::unique_ptr<GlyphAtlas>> plainAtlases;  // large sizes without them
};

}  // namespace frontend

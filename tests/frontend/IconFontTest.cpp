// The icons come from Debian's Material Icons font through the glyph atlas: every icon the
// widgets use is baked as its own glyph, not as the stand-in for a missing one.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/UIIcons.h"
#include "frontend/Font.h"

namespace {

TEST(IconFontTest, EveryIconTheWidgetsUseIsInTheFont) {
    std::vector<uint32_t> codepoints;
    std::vector<std::string> names;
    for (const auto& [name, glyph] : engine::UIIcons::all())
        names.emplace_back(name);
    EXPECT_GE(names.size(), 16u);
    for (const std::string& name : names) {
        const std::string_view glyph = engine::UIIcons::byName(name);
        ASSERT_FALSE(glyph.empty()) << name;
        size_t i = 0;
        codepoints.push_back(frontend::nextCodepoint(glyph, i));
    }
    EXPECT_TRUE(engine::UIIcons::byName("rocket").empty());
    auto font = frontend::Font::loadIcons(frontend::Font::iconsPath(), codepoints);
    ASSERT_TRUE(font) << "install fonts-material-design-icons-iconfont";
    const frontend::GlyphAtlas* atlas = font->atlas(48);
    ASSERT_TRUE(atlas);
    std::vector<frontend::GlyphQuad> quads, missing;
    atlas->layoutLine("?", 0, 0, missing);
    for (const std::string& name : names) {
        quads.clear();
        atlas->layoutLine(engine::UIIcons::byName(name), 0, 0, quads);
        ASSERT_EQ(quads.size(), 1u) << name;
        EXPECT_GT(quads[0].x1 - quads[0].x0, 10.0f) << name << " is drawn at icon size";
        EXPECT_FALSE(!missing.empty() && quads[0].s0 == missing[0].s0 && quads[0].t0 == missing[0].t0)
            << name << " is its own glyph";
    }
}

}  // namespace

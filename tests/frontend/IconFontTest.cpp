// The icons come from Debian's Material Icons font through the glyph atlas: every icon the
// widgets use is baked as its own glyph, not as the stand-in for a missing one.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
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

// The font package lists each icon's code point by its Material name; a code point taken from
// another version of the font draws some other icon (the trophy once drew a party popper).
TEST(IconFontTest, EveryIconIsTheMaterialIconItIsMeantToBe) {
    std::ifstream list("/usr/share/fonts-material-design-icons-iconfont/scss/_variables.scss");
    ASSERT_TRUE(list) << "install fonts-material-design-icons-iconfont";
    std::map<std::string, uint32_t> byMaterialName;
    const std::regex entry(R"re(^\s*"([a-z0-9_]+)":\s*([0-9a-f]+),?\s*$)re");
    for (std::string line; std::getline(list, line);) {
        std::smatch m;
        if (std::regex_match(line, m, entry)) byMaterialName[m[1]] = std::stoul(m[2], nullptr, 16);
    }
    ASSERT_GT(byMaterialName.size(), 1000u) << "the package's code point list was not read";
    const std::pair<const char*, const char*> meant[] = {
        {"coin", "monetization_on"},
        {"lock", "lock"},
        {"lockOpen", "lock_open"},
        {"play", "play_arrow"},
        {"arrowLeft", "chevron_left"},
        {"arrowRight", "chevron_right"},
        {"soundOn", "volume_up"},
        {"soundOff", "volume_off"},
        {"trophy", "emoji_events"},
        {"gear", "settings"},
        {"share", "share"},
        {"star", "star"},
        {"plus", "add"},
        {"check", "check"},
        {"gift", "card_giftcard"},
        {"apps", "apps"},
    };
    EXPECT_EQ(std::size(meant), engine::UIIcons::all().size()) << "every icon is in the table";
    for (const auto& [name, material] : meant) {
        const std::string_view glyph = engine::UIIcons::byName(name);
        ASSERT_FALSE(glyph.empty()) << name;
        ASSERT_TRUE(byMaterialName.contains(material)) << material;
        size_t i = 0;
        EXPECT_EQ(frontend::nextCodepoint(glyph, i), byMaterialName[material]) << name << " is " << material;
    }
}

}  // namespace

// Text measurement and layout with the baked DejaVu glyphs, and UTF-8 decoding.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/Font.h"
#include "frontend/GlyphAtlas.h"

namespace {

class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        font = frontend::Font::load(frontend::Font::regularPath());
        ASSERT_TRUE(font) << "DejaVu Sans is missing (fonts-dejavu-core)";
        atlas = font->atlas(32);
        ASSERT_TRUE(atlas);
    }
    std::unique_ptr<frontend::Font> font;
    const frontend::GlyphAtlas* atlas = nullptr;
};

TEST_F(TextLayoutTest, WidthsFollowTheGlyphs) {
    EXPECT_EQ(atlas->measure(""), 0.0f);
    const float one = atlas->measure("Slipstream");
    EXPECT_GT(one, 100.0f);
    EXPECT_LT(one, 200.0f);
    EXPECT_GT(atlas->measure("WWWW"), 2.0f * atlas->measure("iiii"));
    // Repeating a word doubles it, give or take kerning at the seam.
    EXPECT_NEAR(atlas->measure("SlipstreamSlipstream"), 2.0f * one, 3.0f);
    // Several lines measure as the widest one.
    EXPECT_FLOAT_EQ(atlas->measure("12\nSlipstream\nab"), one);
    EXPECT_EQ(atlas->lineCount("a\nb\nc"), 3);
}

TEST_F(TextLayoutTest, WidthGrowsWithThePixelSize) {
    const frontend::GlyphAtlas* big = font->atlas(64);
    ASSERT_TRUE(big);
    EXPECT_NEAR(big->measure("1234 m"), 2.0f * atlas->measure("1234 m"), 4.0f);
    EXPECT_EQ(font->atlas(32), atlas);  // baked once per size
    EXPECT_EQ(font->bakedSizes(), 2u);
}

TEST_F(TextLayoutTest, LayoutMatchesTheMeasureAndSitsOnTheBaseline) {
    std::vector<frontend::GlyphQuad> quads;
    const float end = atlas->layoutLine("Ag y", 10.0f, 100.0f, quads);
    EXPECT_NEAR(end - 10.0f, atlas->measure("Ag y"), 1e-3f);
    ASSERT_EQ(quads.size(), 3u);             // the space draws nothing
    EXPECT_NEAR(quads[0].y0, 100.0f, 1.5f);  // A stands on the baseline
    EXPECT_LT(quads[1].y0, 95.0f);           // g hangs below it
    for (const auto& q : quads) {
        EXPECT_LT(q.x0, q.x1);
        EXPECT_LT(q.y0, q.y1);
    }
}

TEST_F(TextLayoutTest, AccentedLettersComeFromTheAtlas) {
    EXPECT_NEAR(atlas->measure("\xC3\xA9"), atlas->measure("e"), 1.0f);  // é
    // Characters outside the atlas show as a question mark.
    EXPECT_FLOAT_EQ(atlas->measure("\xE2\x82\xAC"), atlas->measure("?"));  // €
}

TEST(Utf8Test, CodePointsAndBrokenBytes) {
    struct Case {
        std::string text;
        std::vector<uint32_t> expected;
    };
    const Case cases[] = {
        {"ab", {'a', 'b'}},
        {"\xC3\xA9t\xC3\xA9", {0xE9, 't', 0xE9}},
        {"\xE2\x82\xAC", {0x20AC}},
        {"\xF0\x9F\x9A\x97", {0x1F697}},
        {"\xFF"
         "a",
         {0xFFFD, 'a'}},
        {"\xC3", {0xFFFD}},                       // cut short
        {"\xE2\x28\xA1", {0xFFFD, '(', 0xFFFD}},  // bad continuation
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> got;
        for (size_t i = 0; i < c.text.size();)
            got.push_back(frontend::nextCodepoint(c.text, i));
        EXPECT_EQ(got, c.expected) << c.text;
    }
}

TEST(FontTest, LargeTextSharesAFewBakedSizes) {
    struct Case {
        int asked, baked;
    };
    const Case cases[] = {
        {2, 4},     {4, 4},     {17, 17},   {48, 48},  // small and body text: exactly the asked size
        {49, 60},   {60, 60},   {61, 75},              // larger: the next size a quarter up
        {250, 256}, {256, 256}, {900, 256},            // the largest atlas draws anything bigger
    };
    for (const Case& c : cases)
        EXPECT_EQ(frontend::Font::bakedSizeFor(c.asked), c.baked) << c.asked;

    // A countdown digit shrinking from 256 to 160 pixels over many frames, as the race start
    // draws it: a handful of atlases, each never smaller than the text it draws.
    auto font = frontend::Font::load(frontend::Font::regularPath());
    ASSERT_TRUE(font);
    for (int size = 256; size >= 160; --size) {
        const int baked = frontend::Font::bakedSizeFor(size);
        EXPECT_GE(baked, size);
        EXPECT_LE(baked, size + size / 4 + 1);
        ASSERT_TRUE(font->atlas(baked));
    }
    EXPECT_LE(font->bakedSizes(), 3u);
}

TEST(FontTest, AMissingFileIsNoFont) {
    EXPECT_FALSE(frontend::Font::load("/nonexistent/font.ttf"));
    EXPECT_FALSE(frontend::Font::load("/etc/hostname"));
}

// An atlas is as tall as its lowest glyph needs, never the whole square it was packed in, and once
// the renderer has taken its bitmap the text still measures and lays out the same.
TEST(GlyphAtlasTest, TheBitmapEndsBelowTheLowestGlyphAndCanBeReleased) {
    auto font = frontend::Font::load(frontend::Font::regularPath());
    ASSERT_TRUE(font);
    for (const int size : {16, 32, 48, 100, 256}) {
        SCOPED_TRACE(size);
        frontend::GlyphAtlas* atlas = font->atlas(size);
        ASSERT_TRUE(atlas);
        ASSERT_EQ(atlas->bitmap().size(), static_cast<size_t>(atlas->width()) * atlas->height());
        EXPECT_LT(atlas->height(), atlas->width()) << "the unused rows are cut off";
        // Some glyph reaches the last rows, and no glyph lies outside the bitmap.
        const std::string text = "AbgjQy|_\xC3\xA9\xC3\x85";
        std::vector<frontend::GlyphQuad> quads;
        atlas->layoutLine(text, 0.0f, 0.0f, quads);
        for (const frontend::GlyphQuad& q : quads) {
            EXPECT_GE(q.t0, 0.0f);
            EXPECT_LE(q.t1, 1.0f);
        }
        int lastInkRow = -1;
        for (int row = 0; row < atlas->height(); ++row)
            for (int x = 0; x < atlas->width() && lastInkRow < row; ++x)
                if (atlas->bitmap()[static_cast<size_t>(row) * atlas->width() + x] != 0) lastInkRow = row;
        EXPECT_GE(lastInkRow, atlas->height() - 3);

        const float width = atlas->measure(text);
        atlas->releaseBitmap();
        EXPECT_TRUE(atlas->bitmap().empty());
        EXPECT_FLOAT_EQ(atlas->measure(text), width);
        std::vector<frontend::GlyphQuad> again;
        atlas->layoutLine(text, 0.0f, 0.0f, again);
        ASSERT_EQ(again.size(), quads.size());
        for (size_t i = 0; i < quads.size(); ++i)
            EXPECT_EQ(again[i].t1, quads[i].t1);
    }
}

// Text of any size leaves the accented letters out of its atlas until a text asks for them.
TEST(GlyphAtlasTest, AtlasesBakeTheAccentsOnlyWhenATextHasThem) {
    auto font = frontend::Font::load(frontend::Font::regularPath());
    ASSERT_TRUE(font);
    frontend::GlyphAtlas* smallPlain = font->atlas(30, false);
    ASSERT_TRUE(smallPlain);
    EXPECT_FLOAT_EQ(smallPlain->measure("\xC3\xA9"), smallPlain->measure("?"));  // é is not in it
    EXPECT_NE(font->atlas(30, true), smallPlain) << "accents bake the full atlas";
    EXPECT_EQ(font->atlas(30, false), font->atlas(30, true)) << "which then serves plain text too";

    frontend::GlyphAtlas* plain = font->atlas(100, false);
    ASSERT_TRUE(plain);
    const int plainBytes = plain->width() * plain->height();
    EXPECT_FLOAT_EQ(plain->measure("\xC3\xA9"), plain->measure("?"));  // é is not in it
    EXPECT_FLOAT_EQ(plain->measure("Go 123"), font->atlas(100, true)->measure("Go 123"));

    frontend::GlyphAtlas* full = font->atlas(100, true);
    ASSERT_NE(full, plain);
    EXPECT_NEAR(full->measure("\xC3\xA9"), full->measure("e"), 1.0f);
    EXPECT_LT(plainBytes, full->width() * full->height() * 3 / 4);
    EXPECT_EQ(font->atlas(100, false), full) << "once baked, the full atlas serves plain text too";
    EXPECT_EQ(font->bakedSizes(), 4u);

    struct Case {
        const char* text;
        bool latin1;
    };
    const Case cases[] = {
        {"Slipstream 123", false}, {"Caf\xC3\xA9", true}, {"\xC2\xA0", true},  // no-break space
        {"\xCE\xA9", false},                                                   // Greek omega: not Latin-1
        {"\xEE\x80\x80", false},  // an icon's private-use code point
    };
    for (const Case& c : cases)
        EXPECT_EQ(frontend::usesLatin1Supplement(c.text), c.latin1) << c.text;
}

}  // namespace

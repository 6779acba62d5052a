// A vertical ramp: its texels run from the bottom colour in row 0 to the top colour in the last
// row, and it stays known as a ramp (drawn from its two colours) only until something draws over
// it or marks it changed.
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/Texture2D.h"

namespace {

TEST(Texture2DRamp, RunsFromTheBottomColourToTheTopOne) {
    const glm::vec4 bottom{0.0f, 0.2f, 1.0f, 1.0f}, top{1.0f, 0.6f, 0.0f, 0.5f};
    const auto ramp = engine::Texture2D::verticalRamp(bottom, top, 5);
    ASSERT_EQ(ramp->width(), 1);
    ASSERT_EQ(ramp->height(), 5);
    const auto& px = ramp->pixels();
    const int bottomRow[4] = {0, 51, 255, 255}, middleRow[4] = {128, 102, 128, 191},
              topRow[4] = {255, 153, 0, 128};
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(px[c], bottomRow[c]) << "channel " << c;
        EXPECT_EQ(px[2 * 4 + c], middleRow[c]) << "channel " << c;
        EXPECT_EQ(px[4 * 4 + c], topRow[c]) << "channel " << c;
    }
    ASSERT_TRUE(ramp->ramp());
    EXPECT_EQ(ramp->ramp()->bottom, bottom);
    EXPECT_EQ(ramp->ramp()->top, top);
}

TEST(Texture2DRamp, IsNoLongerARampOnceDrawnOverOrChanged) {
    const std::pair<const char*, std::function<void(engine::Texture2D&)>> edits[] = {
        {"a pixel set", [](engine::Texture2D& t) { t.setPixel(0, 3, 255, 0, 0, 255); }},
        {"a pixel set outside", [](engine::Texture2D& t) { t.setPixel(4, 99, 255, 0, 0, 255); }},
        {"marked changed", [](engine::Texture2D& t) { t.markChanged(); }},
    };
    for (const auto& [what, edit] : edits) {
        SCOPED_TRACE(what);
        const auto ramp = engine::Texture2D::verticalRamp(glm::vec4(0.0f), glm::vec4(1.0f));
        ASSERT_TRUE(ramp->ramp());
        edit(*ramp);
        EXPECT_FALSE(ramp->ramp());
    }
    EXPECT_FALSE(engine::Texture2D(1, 8).ramp()) << "a texture made in code is no ramp";
}

}  // namespace

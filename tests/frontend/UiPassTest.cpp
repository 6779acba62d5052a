// The UI pass on a real OpenGL context (a private X server, in a child run of this test program):
// a label's text is laid out once and kept while nothing about it changes; a new text, a new place
// or a new size lays it out again. A fully opaque panel over the whole screen (plain or a picture
// without a see-through texel) drops the quads under it and says the screen is covered; anything
// less leaves them. A ramp backdrop, drawn from its colours at the corners, shows what looking up
// its texels would.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "frontend/UiRenderer.h"
#include "frontend/Window.h"
#include "support/WindowCheck.h"

namespace {

constexpr const char* uiPassChild = "SLIPSTREAM_UI_PASS_CHILD";

TEST(UiPass, RunsOnAPrivateDisplay) {
    window_check::runSuiteOnPrivateDisplay("slipstream-ui-pass", uiPassChild, "UiPassOnDisplay", 2);
}

TEST(UiPassOnDisplay, ALabelIsLaidOutAgainOnlyWhenItChanges) {
    if (std::getenv(uiPassChild) == nullptr) GTEST_SKIP() << "runs on the private display of UiPass";
    std::string error;
    auto window = frontend::Window::create({.width = 640, .height = 360, .vsync = false}, error);
    ASSERT_TRUE(window) << error;
    engine::VirtualClock clock;
    {
        engine::Scene scene(clock);
        auto& root = scene.createObject("UI").addComponent<engine::UIRoot>();
        auto& label = scene.createObject("Label", &root.transform()).addComponent<engine::UILabel>();
        label.text = "COINS 120";
        label.setAnchoredBox({0.5f, 0.5f}, {0, 0}, {300, 60});
        frontend::UiRenderer pass;
        ASSERT_TRUE(pass.initialize());
        auto draw = [&](int frames) {
            for (int i = 0; i < frames; ++i) {
                pass.prepare(640, 360);
                pass.draw();
            }
        };
        draw(10);
        EXPECT_EQ(pass.textLayoutsMadeSoFar(), 1) << "ten steady frames, one layout";
        EXPECT_GT(pass.quadsLastFrame(), 5);
        label.color.a = 0.5f;  // a fade changes no glyph
        draw(3);
        EXPECT_EQ(pass.textLayoutsMadeSoFar(), 1);
        label.text = "COINS 121";
        draw(3);
        EXPECT_EQ(pass.textLayoutsMadeSoFar(), 2);
        label.transform().setLocalPosition({0, 40, 0});  // a slide moves the glyphs
        draw(1);
        label.fontSize = 40;
        draw(1);
        EXPECT_EQ(pass.textLayoutsMadeSoFar(), 4);
    }
    window.reset();
}

TEST(UiPassOnDisplay, ARampBackdropLooksAsItsTexelsWould) {
    if (std::getenv(uiPassChild) == nullptr) GTEST_SKIP() << "runs on the private display of UiPass";
    std::string error;
    auto window = frontend::Window::create({.width = 320, .height = 240, .vsync = false}, error);
    ASSERT_TRUE(window) << error;
    const glm::vec4 bottom{0.02f, 0.05f, 0.12f, 1.0f}, top{0.9f, 0.6f, 0.1f, 1.0f};
    struct Case {
        const char* what;
        glm::vec4 uvRect;
        glm::vec4 tint;
    };
    const Case cases[] = {
        {"the whole ramp", {0.0f, 0.0f, 1.0f, 1.0f}, glm::vec4(1.0f)},
        {"its middle half", {0.0f, 0.25f, 1.0f, 0.5f}, glm::vec4(1.0f)},
        {"tinted and half see-through", {0.0f, 0.0f, 1.0f, 1.0f}, {0.5f, 1.0f, 1.0f, 0.5f}},
    };
    // The frame with the backdrop drawn from `texture`, over a grey screen.
    auto drawn = [&](const std::shared_ptr<engine::Texture2D>& texture, const Case& c) {
        engine::VirtualClock clock;
        engine::Scene scene(clock);
        auto& root = scene.createObject("UI").addComponent<engine::UIRoot>();
        auto& backdrop = scene.createObject("Backdrop", &root.transform()).addComponent<engine::UITexture>();
        backdrop.stretch();
        backdrop.texture = texture;
        backdrop.uvRect = c.uvRect;
        backdrop.color = c.tint;
        frontend::UiRenderer pass;
        EXPECT_TRUE(pass.initialize());
        glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        pass.prepare(320, 240);
        pass.draw();
        std::vector<uint8_t> pixels(320 * 240 * 4);
        glReadPixels(0, 0, 320, 240, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto ramp = engine::Texture2D::verticalRamp(bottom, top);
        // The same texels, no longer known as a ramp: looked up pixel by pixel.
        auto texels = std::make_shared<engine::Texture2D>(1, ramp->height());
        texels->pixels() = ramp->pixels();
        ASSERT_TRUE(ramp->ramp());
        ASSERT_FALSE(texels->ramp());
        const std::vector<uint8_t> fromCorners = drawn(ramp, c), fromTexels = drawn(texels, c);
        int worst = 0;
        for (size_t i = 0; i < fromCorners.size(); ++i)
            worst = std::max(worst, std::abs(fromCorners[i] - fromTexels[i]));
        // The texels stand still for half a row at either end, where the corners' blend already
        // moves: half of this ramp's largest step from one of its 64 rows to the next (224 levels
        // of red over 63 steps), and rounding.
        EXPECT_LE(worst, 2) << "levels apart at most";
        // And it is the ramp: dark blue at the bottom, orange at the top (untinted, whole).
        if (c.uvRect.w == 1.0f && c.tint == glm::vec4(1.0f)) {
            EXPECT_NEAR(fromCorners[2], 31, 2) << "blue at the bottom row";
            EXPECT_NEAR(fromCorners[(239 * 320) * 4 + 0], 229, 2) << "red at the top row";
        }
    }
    window.reset();
}

TEST(UiPass, CoversTheScreenOnAPrivateDisplay) {
    window_check::runSuiteOnPrivateDisplay("slipstream-ui-cover", uiPassChild, "UiCoverOnDisplay");
}

TEST(UiCoverOnDisplay, AnOpaquePanelOverTheWholeScreenHidesWhatIsUnderIt) {
    if (std::getenv(uiPassChild) == nullptr) GTEST_SKIP() << "runs on the private display of UiPass";
    std::string error;
    auto window = frontend::Window::create({.width = 640, .height = 360, .vsync = false}, error);
    ASSERT_TRUE(window) << error;
    enum class Picture { None, OpaqueGradient, OneClearTexel };
    struct Case {
        const char* what;
        float alpha, cornerRadius, inset;  // inset > 0: the panel leaves a border of the screen
        Picture picture;
        bool covers;
    };
    const Case cases[] = {
        {"opaque, square, edge to edge", 1.0f, 0.0f, 0.0f, Picture::None, true},
        {"a little past the edges", 1.0f, 0.0f, -4.0f, Picture::None, true},
        {"nearly opaque", 0.99f, 0.0f, 0.0f, Picture::None, false},
        {"rounded corners show the picture", 1.0f, 12.0f, 0.0f, Picture::None, false},
        {"a border of the screen left", 1.0f, 0.0f, 2.0f, Picture::None, false},
        {"an opaque gradient picture", 1.0f, 0.0f, 0.0f, Picture::OpaqueGradient, true},
        {"a picture with one see-through texel", 1.0f, 0.0f, 0.0f, Picture::OneClearTexel, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::VirtualClock clock;
        engine::Scene scene(clock);
        auto& root = scene.createObject("UI").addComponent<engine::UIRoot>();
        auto& below = scene.createObject("Below", &root.transform()).addComponent<engine::UISprite>();
        below.setAnchoredBox({0.5f, 0.5f}, {0, 0}, {200, 100});
        below.color = {1.0f, 0.0f, 0.0f, 1.0f};
        auto& label = scene.createObject("Label", &root.transform()).addComponent<engine::UILabel>();
        label.text = "UNDER";
        label.setAnchoredBox({0.5f, 0.5f}, {0, 0}, {300, 60});
        auto& panel = scene.createObject("Panel", &root.transform()).addComponent<engine::UISprite>();
        panel.stretch(c.inset);
        panel.cornerRadius = c.cornerRadius;
        panel.color = {0.1f, 0.3f, 0.7f, c.alpha};
        panel.depth = 10;
        if (c.picture != Picture::None) {
            // A loading screen's background: a white-to-white ramp, so the panel's colour shows.
            auto ramp = std::make_shared<engine::Texture2D>(1, 8);
            for (int y = 0; y < 8; ++y)
                ramp->setPixel(0, y, 255, 255, 255, 255);
            if (c.picture == Picture::OneClearTexel) ramp->setPixel(0, 7, 255, 255, 255, 0);
            panel.texture = ramp;
        }
        auto& above = scene.createObject("Above", &root.transform()).addComponent<engine::UISprite>();
        above.setAnchoredBox({0.0f, 0.0f}, {40, 40}, {20, 20});
        above.color = {1.0f, 1.0f, 1.0f, 1.0f};
        above.depth = 20;

        frontend::UiRenderer pass;
        ASSERT_TRUE(pass.initialize());
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        pass.prepare(640, 360);
        EXPECT_EQ(pass.coversScreen(), c.covers);
        if (c.covers)
            EXPECT_EQ(pass.quadsLastFrame(), 2) << "the panel and the square above it";
        else
            EXPECT_GT(pass.quadsLastFrame(), 3);
        pass.draw();
        uint8_t centre[4] = {};
        glReadPixels(320, 180, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, centre);
        if (c.alpha >= 1.0f) {
            EXPECT_NEAR(centre[0], 26, 1) << "the panel's colour, not the red under it";
            EXPECT_NEAR(centre[2], 179, 1);
        }
    }
    window.reset();
}

}  // namespace

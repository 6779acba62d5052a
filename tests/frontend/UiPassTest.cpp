// The UI pass on a real OpenGL context (a private X server, in a child run of this test program):
// a label's text is laid out once and kept while nothing about it changes; a new text, a new place
// or a new size lays it out again.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRoot.h"
#include "frontend/UiRenderer.h"
#include "frontend/Window.h"
#include "support/WindowCheck.h"

namespace {

constexpr const char* childVariable = "SLIPSTREAM_UI_PASS_CHILD";

TEST(UiPass, RunsOnAPrivateDisplay) {
    window_check::runSuiteOnPrivateDisplay("slipstream-ui-pass", childVariable, "UiPassOnDisplay");
}

TEST(UiPassOnDisplay, ALabelIsLaidOutAgainOnlyWhenItChanges) {
    if (std::getenv(childVariable) == nullptr) GTEST_SKIP() << "runs on the private display of UiPass";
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
            for (int i = 0; i < frames; ++i)
                pass.draw(640, 360);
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

}  // namespace

// The UI pass on a real OpenGL context (a private X server, in a child run of this test program):
// a label's text is laid out once and kept while nothing about it changes; a new text, a new place
// or a new size lays it out again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRoot.h"
#include "frontend/UiRenderer.h"
#include "frontend/Window.h"
#include "support/WindowCheck.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* childVariable = "SLIPSTREAM_UI_PASS_CHILD";

TEST(UiPass, RunsOnAPrivateDisplay) {
    if (!window_check::PrivateDisplay::available()) GTEST_SKIP() << "Xvfb is not installed";
    const fs::path folder = fs::temp_directory_path() / ("slipstream-ui-pass-" + std::to_string(getpid()));
    fs::create_directories(folder);
    {
        window_check::PrivateDisplay display(folder);
        ASSERT_FALSE(display.name().empty()) << display.log();
        auto environment = window_check::windowEnvironment(display.name());
        environment.push_back(std::string(childVariable) + "=1");
        const fs::path log = folder / "child.log";
        const int code = window_check::run(
            {fs::read_symlink("/proc/self/exe").string(), "--gtest_filter=UiPassOnDisplay.*"}, environment,
            log);
        const std::string output = window_check::readFile(log);
        EXPECT_EQ(code, 0) << output;
        EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
    }
    std::error_code ec;
    fs::remove_all(folder, ec);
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

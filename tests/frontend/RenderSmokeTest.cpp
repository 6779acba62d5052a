// The window under a private X server (Xvfb, Mesa's software rasteriser): the render demo is
// run by day and by night, and its screenshots are checked for the picture a player expects:
// sky above, a grey road with light lane lines below, the racer in front of the camera and
// traffic ahead.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/WindowCheck.h"

namespace {

namespace fs = std::filesystem;
using window_check::Image;
using window_check::Pixel;

class RenderSmokeTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("slipstream-render-" + std::to_string(getpid()));
        fs::create_directories(folder);
        if (!window_check::PrivateDisplay::available()) GTEST_SKIP() << "Xvfb is not installed";
        display = std::make_unique<window_check::PrivateDisplay>(folder);
        ASSERT_FALSE(display->name().empty()) << "Xvfb did not start: " << display->log();
    }
    void TearDown() override {
        display.reset();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    int runDemo(std::vector<std::string> args, const std::string& displayName, const fs::path& log) {
        args.insert(args.begin(), SLIPSTREAM_RENDER_DEMO);
        // The renderer's own data (models, text, UI, particles) is leak-checked in this binary;
        // the window's child runs without the leak check (see windowEnvironment).
        return window_check::run(args, window_check::windowEnvironment(displayName), log);
    }

    Image shoot(bool night) {
        const fs::path png = folder / (night ? "night.png" : "day.png");
        std::vector<std::string> args{"--frames", "30", "--screenshot", png.string()};
        if (night) args.push_back("--night");
        const int code = runDemo(args, display->name(), folder / "demo.log");
        EXPECT_EQ(code, 0) << window_check::readFile(folder / "demo.log");
        Image image = Image::load(png);
        EXPECT_EQ(image.width, 1280);
        EXPECT_EQ(image.height, 720);
        return image;
    }

    fs::path folder;
    std::unique_ptr<window_check::PrivateDisplay> display;
};

// The bands checked, in pixels from the top-left of a 1280x720 frame.
constexpr int skyTop = 120, skyBottom = 170;          // above the horizon, below the HUD
constexpr int roadTop = 600, roadBottom = 630;        // the road right under the racer's bumper
constexpr int racerTop = 440, racerBottom = 560;      // the racer's tail
constexpr int trafficTop = 235, trafficBottom = 300;  // cars ahead, near the vanishing point

TEST_F(RenderSmokeTest, DayShowsSkyRoadRacerAndTraffic) {
    const Image day = shoot(false);
    ASSERT_FALSE(day.data.empty());
    EXPECT_GT(day.fraction(480, skyTop, 800, skyBottom,
                           [](const Pixel& p) { return p.b > p.r + 20 && p.luminance() > 120; }),
              0.7)
        << "a blue day sky above the horizon";
    EXPECT_GT(day.fraction(100, roadTop, 1180, roadBottom,
                           [](const Pixel& p) {
                               return p.saturation() < 20 && p.luminance() > 40 && p.luminance() < 120;
                           }),
              0.6)
        << "grey asphalt under the racer";
    EXPECT_GT(day.fraction(100, roadTop, 1180, roadBottom,
                           [](const Pixel& p) { return p.saturation() < 30 && p.luminance() > 170; }),
              0.02)
        << "light lane lines on the road";
    EXPECT_GT(
        day.fraction(560, racerTop, 720, racerBottom, [](const Pixel& p) { return p.saturation() > 80; }),
        0.3)
        << "a coloured racer in front of the camera";
    EXPECT_GT(day.fraction(430, trafficTop, 850, trafficBottom,
                           [](const Pixel& p) { return p.saturation() > 60 || p.luminance() < 35; }),
              0.02)
        << "traffic ahead in the middle band";
}

TEST_F(RenderSmokeTest, NightIsDarkWithTheRoadStillReadable) {
    const Image night = shoot(true);
    ASSERT_FALSE(night.data.empty());
    EXPECT_GT(night.fraction(480, skyTop, 800, skyBottom, [](const Pixel& p) { return p.luminance() < 50; }),
              0.8)
        << "a dark night sky";
    EXPECT_GT(night.fraction(100, roadTop, 1180, roadBottom,
                             [](const Pixel& p) {
                                 return p.saturation() < 30 && p.luminance() > 15 && p.luminance() < 90;
                             }),
              0.6)
        << "dark asphalt under the racer";
    EXPECT_GT(
        night.fraction(100, roadTop, 1180, roadBottom, [](const Pixel& p) { return p.luminance() > 100; }),
        0.02)
        << "lane lines still readable";
    EXPECT_GT(
        night.fraction(560, racerTop, 720, racerBottom, [](const Pixel& p) { return p.saturation() > 60; }),
        0.2)
        << "the racer stands out";
    EXPECT_GT(
        night.fraction(520, racerTop, 760, racerBottom, [](const Pixel& p) { return p.r > 200 && p.g < 80; }),
        0.005)
        << "its tail lights glow";
}

TEST_F(RenderSmokeTest, NoDisplayIsOneClearMessageAndAFailingExit) {
    const fs::path log = folder / "nodisplay.log";
    const int code = runDemo({"--frames", "1"}, ":31999", log);
    EXPECT_EQ(code, 1);
    EXPECT_NE(window_check::readFile(log).find("Cannot open the game window"), std::string::npos)
        << window_check::readFile(log);
}

}  // namespace

// The window's checks, on the real race under a private X server: the bot goes through the loading
// and selection screens (about 212 frames on the stepped clock) and races 240 frames (four seconds)
// by day and by night, and the last frame must show what a player needs: the sky, the road with its
// markings, the racer in front of the camera and the traffic ahead, and at night the racer's tail
// lights. Also the frame-time summary of the benchmark mode, and the message when there is no display.
#include <gtest/gtest.h>

#include <unistd.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

#include "engine/storage/KeyValueStore.h"
#include "game/persistence/Database.h"
#include "support/WindowCheck.h"

namespace {

namespace fs = std::filesystem;
using window_check::Image;
using window_check::Pixel;

class GameWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!window_check::PrivateDisplay::available()) GTEST_SKIP() << "Xvfb is not installed";
        folder = fs::temp_directory_path() / ("slipstream-game-window-" + std::to_string(getpid()));
        fs::create_directories(folder);
        display = std::make_unique<window_check::PrivateDisplay>(folder);
        ASSERT_FALSE(display->name().empty()) << display->log();
        seedReturningPlayer();
    }
    // The race pictures are of a returning player's race: the tutorial, with its placed traffic
    // beside the racer, was played in an earlier session.
    void seedReturningPlayer() {
        const fs::path dataDir = folder / "data";
        fs::create_directories(dataDir);
        engine::KeyValueStore store;
        ASSERT_TRUE(store.open((dataDir / "progress.db").string()));
        engine::KeyValueStore::setInstance(&store);
        Database::SaveTutorialDone(true);
        store.flush();
        engine::KeyValueStore::setInstance(nullptr);
        store.close();
    }
    void TearDown() override {
        display.reset();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    int runGame(std::vector<std::string> args, const std::string& onDisplay, const fs::path& log) {
        std::vector<std::string> command{std::string(SLIPSTREAM_BINARY)};
        command.insert(command.end(), args.begin(), args.end());
        return window_check::run(command, window_check::windowEnvironment(onDisplay), log);
    }

    Image race(const std::string& variant, const std::string& name, int frames = 452,
               const std::vector<std::string>& extra = {}) {
        const fs::path png = folder / (name + ".png");
        std::vector<std::string> args{"--frames",   std::to_string(frames), "--screenshot",
                                      png.string(), "--data-dir",           (folder / "data").string()};
        if (!variant.empty()) args.insert(args.end(), {"--variant", variant});
        args.insert(args.end(), extra.begin(), extra.end());
        const fs::path log = folder / (name + ".log");
        EXPECT_EQ(runGame(args, display->name(), log), 0) << window_check::readFile(log);
        Image image = Image::load(png);
        EXPECT_EQ(image.width, 1280);
        EXPECT_EQ(image.height, 720);
        return image;
    }

    // Share of the road ahead, from just below the horizon to above the racer, that passes the
    // test: the triangle between the kerbs, which meet near the middle of the screen.
    static double roadAhead(const Image& image, const std::function<bool(const Pixel&)>& test) {
        long hits = 0, total = 0;
        for (int y = horizonY + 10; y < racerTop; ++y) {
            const int half = static_cast<int>(static_cast<float>(y - horizonY) * kerbSlope);
            for (int x = 640 - half; x < 640 + half; ++x, ++total)
                if (test(image.at(x, y))) ++hits;
        }
        return total ? static_cast<double>(hits) / static_cast<double>(total) : 0.0;
    }

    // The checks of a day race, for the desktop renderer and the phones' one alike.
    static void expectDayRace(const Image& day);

    // The picture of the race camera at rest, in pixels from the top-left of a 1280x720 frame.
    static constexpr int horizonY = 240;
    static constexpr float kerbSlope =
        1.45f;  // half the road's width per pixel below the horizon, inside the kerbs
    // Between the checkpoint clock and the coins
    static constexpr int skyTop = 95, skyBottom = 150, skyLeft = 780, skyRight = 990;
    static constexpr int racerTop = 370, racerBottom = 510, racerLeft = 380, racerRight = 900;
    static constexpr int roadTop = 540, roadBottom = 640;    // between the racer and the turbo pips
    static constexpr int linesTop = 400, linesBottom = 700;  // tall enough for a dash and a gap

    fs::path folder;
    std::unique_ptr<window_check::PrivateDisplay> display;
};

TEST_F(GameWindowTest, DayRaceShowsSkyRoadRacerAndTraffic) {
    const Image day = race("", "day");
    ASSERT_FALSE(day.data.empty());
    expectDayRace(day);
}

// The same race drawn through OpenGL ES 3.0 (Mesa's, through EGL): the phones' shaders and calls.
TEST_F(GameWindowTest, TheEsRendererDrawsTheSameDayRace) {
    const Image day = race("", "day-gles", 452, {"--gles"});
    ASSERT_FALSE(day.data.empty());
    EXPECT_NE(window_check::readFile(folder / "day-gles.log").find("OpenGL ES 3"), std::string::npos)
        << window_check::readFile(folder / "day-gles.log");
    expectDayRace(day);
}

void GameWindowTest::expectDayRace(const Image& day) {
    EXPECT_GT(day.fraction(skyLeft, skyTop, skyRight, skyBottom,
                           [](const Pixel& p) { return p.b > p.r + 20 && p.luminance() > 120; }),
              0.7)
        << "a blue day sky above the horizon";
    EXPECT_GT(day.fraction(200, roadTop, 1080, roadBottom,
                           [](const Pixel& p) {
                               return p.saturation() < 25 && p.luminance() > 40 && p.luminance() < 130;
                           }),
              0.8)
        << "grey asphalt behind the racer";
    EXPECT_GT(day.fraction(0, linesTop, 1280, linesBottom,
                           [](const Pixel& p) { return p.saturation() < 30 && p.luminance() > 170; }),
              0.01)
        << "white lane markings and edge lines";
    EXPECT_GT(day.fraction(racerLeft, racerTop, racerRight, racerBottom,
                           [](const Pixel& p) { return p.saturation() > 80; }),
              0.02)
        << "a coloured racer in front of the camera";
    EXPECT_GT(roadAhead(day, [](const Pixel& p) { return p.saturation() > 60 || p.luminance() < 35; }), 0.003)
        << "traffic on the road ahead (coloured bodies, dark windows and tyres)";
}

// A phone held upright (on a screen large enough for the whole window): the red-and-white kerbs of
// both road edges are in sight beside the racer, so all five lanes are.
TEST_F(GameWindowTest, AnUprightWindowShowsBothRoadEdgesBesideTheRacer) {
    display.reset();
    display = std::make_unique<window_check::PrivateDisplay>(folder, "1400x1400x24");
    ASSERT_FALSE(display->name().empty()) << display->log();
    const fs::path png = folder / "upright.png", log = folder / "upright.log";
    ASSERT_EQ(runGame({"--frames", "452", "--size", "720x1280", "--screenshot", png.string()},
                      display->name(), log),
              0)
        << window_check::readFile(log);
    const Image upright = Image::load(png);
    ASSERT_EQ(upright.width, 720);
    ASSERT_EQ(upright.height, 1280);
    auto kerbRed = [](const Pixel& p) { return p.r > 170 && p.g < 90 && p.b < 90; };
    EXPECT_GT(upright.fraction(0, 560, 260, 860, kerbRed), 0.005) << "the left kerb";
    EXPECT_GT(upright.fraction(460, 560, 720, 860, kerbRed), 0.005) << "the right kerb";
}

TEST_F(GameWindowTest, NightRaceIsDarkWithTheRoadAndTheLightsReadable) {
    // Later in the race, when oncoming traffic is in the lanes ahead.
    const Image night =
        race(fs::path(SLIPSTREAM_RESOURCE_DIR) / "variants" / "backward-night.json", "night", 600);
    ASSERT_FALSE(night.data.empty());
    EXPECT_GT(night.fraction(skyLeft, skyTop, skyRight, skyBottom,
                             [](const Pixel& p) { return p.luminance() < 50; }),
              0.8)
        << "a dark night sky";
    EXPECT_GT(night.fraction(200, roadTop, 1080, roadBottom,
                             [](const Pixel& p) {
                                 return p.saturation() < 30 && p.luminance() > 15 && p.luminance() < 90;
                             }),
              0.8)
        << "dark asphalt behind the racer";
    EXPECT_GT(
        night.fraction(0, linesTop, 1280, linesBottom, [](const Pixel& p) { return p.luminance() > 80; }),
        0.01)
        << "moonlit lane markings and edge lines";
    EXPECT_GT(night.fraction(racerLeft, racerTop, racerRight, racerBottom,
                             [](const Pixel& p) { return p.saturation() > 60 && p.b < std::max(p.r, p.g); }),
              0.02)
        << "the racer's warm colours against the blue night";
    EXPECT_GT(night.fraction(racerLeft, racerTop, racerRight, racerBottom,
                             [](const Pixel& p) { return p.r > 200 && p.g < 80; }),
              0.001)
        << "its tail lights glow";
    EXPECT_GT(roadAhead(night, [](const Pixel& p) { return p.luminance() > 220 || (p.r > 200 && p.g < 80); }),
              0.001)
        << "the lights of the traffic ahead";
}

TEST_F(GameWindowTest, BenchmarkPrintsTheFrameSummaryAsItsLastLine) {
    const fs::path log = folder / "bench.log";
    ASSERT_EQ(runGame({"--bench-frames", "30"}, display->name(), log), 0) << window_check::readFile(log);
    std::string text = window_check::readFile(log);
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    const std::string last = text.substr(text.rfind('\n') + 1);
    EXPECT_EQ(last.rfind("{\"frames\":30,\"medianMs\":", 0), 0u) << last;
    EXPECT_NE(last.find("\"p99Ms\":"), std::string::npos) << last;
    EXPECT_NE(last.find("\"maxMs\":"), std::string::npos) << last;
    // The floor of the same run and the split of the frame into its passes.
    EXPECT_NE(last.find("\"floor\":{\"frames\":300,"), std::string::npos) << last;
    EXPECT_NE(last.find("\"medianOverFloor\":"), std::string::npos) << last;
    const std::string gpu = "\"gpuMs\":{\"frames\":";
    const size_t at = last.find(gpu);
    ASSERT_NE(at, std::string::npos) << last;
    EXPECT_GT(std::stoi(last.substr(at + gpu.size())), 0) << "the timer queries came back: " << last;
}

TEST_F(GameWindowTest, StartupReportStopsAtTheSelectionScreenAndPrintsItsTimes) {
    const fs::path log = folder / "startup.log";
    ASSERT_EQ(runGame({"--startup"}, display->name(), log), 0) << window_check::readFile(log);
    std::string text = window_check::readFile(log);
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    const auto report = nlohmann::json::parse(text.substr(text.rfind('\n') + 1));
    const double firstFrame = report.at("firstFrameSeconds"), interactive = report.at("interactiveSeconds");
    EXPECT_GT(firstFrame, 0.0);
    EXPECT_LT(firstFrame, interactive);
    // Not before the loading floor on the game clock, which starts after the process does.
    EXPECT_GE(report.at("interactiveGameSeconds").get<double>(),
              report.at("loadingFloorSeconds").get<double>());
    EXPECT_GT(interactive, report.at("interactiveGameSeconds").get<double>());
    EXPECT_EQ(report.at("loadingFloorSeconds"), 2.0);
    EXPECT_GT(report.at("memoryMb").at("interactive").get<double>(), 10.0);
    EXPECT_GE(report.at("memoryMb").at("peak").get<double>(),
              report.at("memoryMb").at("interactive").get<double>());
}

TEST_F(GameWindowTest, NoDisplayIsOneClearMessageAndAFailingExit) {
    const fs::path log = folder / "nodisplay.log";
    EXPECT_EQ(runGame({}, ":31999", log), 1);
    EXPECT_NE(window_check::readFile(log).find("Cannot open the game window"), std::string::npos)
        << window_check::readFile(log);
}

}  // namespace

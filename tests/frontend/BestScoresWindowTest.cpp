// The best-scores panel in the real window under a private X server, landscape and portrait: after
// two finished races the gear and then the leaderboard button are clicked with SDL mouse events
// and the panel shows over the options with its title and two rows; Escape closes it again. The
// buttons' places come from the same shipped screens built in this process at the window's size.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/app/AppPaths.h"
#include "engine/input/Input.h"
#include "engine/storage/TempDir.h"  // tests/engine/storage
#include "engine/ui/UIRoot.h"
#include "engine/ui/UIWidget.h"
#include "frontend/GameSession.h"
#include "game/core/GameplayData.h"
#include "game/ui/UIManager.h"
#include "support/WindowCheck.h"

namespace {

namespace fs = std::filesystem;
using window_check::Image;
using window_check::Pixel;

// centre() writes the "x,y" that --press takes after its frame number: {100, 20, 300, 60} gives
// "200,40".
struct Box {
    int x0, y0, x1, y1;  // window pixels, y from the top
    std::string centre() const { return std::to_string((x0 + x1) / 2) + "," + std::to_string((y0 + y1) / 2); }
};

// The parameter is the window size. SetUp starts a private display and works out the button places
// in this process; the test then drives the real binary as a separate process and judges its
// screenshots by those places.
class BestScoresWindowTest : public ::testing::TestWithParam<glm::ivec2> {
protected:
    void SetUp() override {
        // Skipping returns from SetUp at once, but TearDown still runs, with no display and an
        // empty folder path, and then has nothing to remove.
        if (!window_check::PrivateDisplay::available()) GTEST_SKIP() << "Xvfb is not installed";
        size = GetParam();
        // The process id keeps parallel runs apart, and the width keeps the two window sizes
        // apart.
        folder = fs::temp_directory_path() /
                 ("slipstream-best-scores-window-" + std::to_string(getpid()) + "-" + std::to_string(size.x));
        fs::create_directories(folder / "data");
        // The screen is square so that both 1280x720 and 720x1280 fit on it.
        display = std::make_unique<window_check::PrivateDisplay>(folder, "1400x1400x24");
        ASSERT_FALSE(display->name().empty()) << display->log();
        placeButtons();
    }
    void TearDown() override {
        // The display was given this folder, so it goes before the folder is deleted. The error
        // code keeps a failed removal from throwing.
        display.reset();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    // The boxes of the gear, the leaderboard button and the panel, as the game lays them out at
    // this size: the shipped screens in a session of their own, the options opened.
    void placeButtons() {
        // The session here gets a data directory of its own, so it neither reads nor changes the
        // progress the binary uses. The previous directory is restored at the end, before scratch
        // is destroyed.
        TempDir scratch;
        const fs::path before = engine::AppPaths::dataDir();
        engine::AppPaths::setDataDir(scratch.path());
        engine::Input::reset();
        engine::Input::setScreenSize(size.x, size.y);
        GameplayData::reset();
        {
            engine::VirtualClock clock;
            frontend::GameSession session(clock);
            ASSERT_FALSE(
                session.start({fs::path(SLIPSTREAM_RESOURCE_DIR) / "scene.json", false}).has_value());
            auto frame = [&] {
                clock.advance(1.0 / 60.0);
                session.runFrame();
            };
            // 300 frames are five seconds of virtual time, passed without waiting, to get beyond
            // loading before the gear is measured.
            for (int i = 0; i < 300; ++i)
                frame();
            const content::Screens& screens = session.race().screens;
            gear = box(screens, "bttOptions");
            screens.manager->OpenPanelOptions();
            frame();
            frame();
            leaderboard = box(screens, "bttLeaderboard");
            // The board is never opened here; only the places of its widgets are read.
            panel = box(screens, "bestScoresBack");
            title = box(screens, "bestScoresTitle");
            firstRow = box(screens, "bestScoreValue0");
            // The third row is measured because two races must leave it empty.
            thirdRow = box(screens, "bestScoreValue2");
        }
        engine::Input::reset();
        GameplayData::reset();
        engine::AppPaths::setDataDir(before);
    }
    // Turns a widget's virtual rect, Y up, into window pixels counted from the top. At scale 1 in
    // a 720 high window, a top of 700 and a bottom of 660 become y 20 and 60. A missing widget
    // fails the test and yields an empty box; ASSERT cannot be used in a function that returns a
    // value.
    Box box(const content::Screens& screens, const char* name) const {
        const engine::GameObject* o = screens.find(name);
        const auto* w = o ? o->getComponent<engine::UIWidget>() : nullptr;
        EXPECT_TRUE(w) << name;
        if (!w) return {};
        const float s = w->root()->pixelScale(size.x, size.y);
        const engine::UIRect r = w->rect(size.x, size.y);
        return {static_cast<int>(r.left() * s), static_cast<int>(static_cast<float>(size.y) - r.top() * s),
                static_cast<int>(r.right() * s),
                static_cast<int>(static_cast<float>(size.y) - r.bottom() * s)};
    }
    static double share(const Image& image, Box b, const std::function<bool(const Pixel&)>& test) {
        return image.fraction(b.x0, b.y0, b.x1, b.y1, test);
    }

    glm::ivec2 size;
    fs::path folder;
    std::unique_ptr<window_check::PrivateDisplay> display;
    Box gear, leaderboard, panel, title, firstRow, thirdRow;
};

// In 8-bit terms the colour is about (20, 31, 56). The limits leave room around it, and the lower
// bound on blue keeps black out.
bool navy(const Pixel& p) {  // the panel's backing, (0.08, 0.12, 0.22)
    return p.r < 40 && p.g < 50 && p.b > 40 && p.b < 80;
}
// The blended edges of letters fall below this limit, which is one reason the text checks ask for
// only a small share.
bool white(const Pixel& p) {
    return p.r > 220 && p.g > 220 && p.b > 220;
}

TEST_P(BestScoresWindowTest, TheLeaderboardButtonOpensTheBoardOfTheRacesAndEscapeClosesIt) {
    const fs::path data = folder / "data";
    // The headless run finishes two races and leaves them in the data directory, which the
    // windowed run then opens.
    ASSERT_EQ(
        window_check::run({SLIPSTREAM_BINARY, "--headless", "--races", "2", "--data-dir", data.string()}, {},
                          folder / "headless.log"),
        0);
    // The numbers before the colons are frames: gear at 250, options shot at 290, leaderboard at
    // 300, board shot at 340, Escape at 350, last shot at 380. Each shot comes 30 to 40 frames
    // after its input, so the change is on screen by then, and the run ends at 400.
    std::vector<std::string> args{SLIPSTREAM_BINARY,
                                  "--frames",
                                  "400",
                                  "--size",
                                  std::to_string(size.x) + "x" + std::to_string(size.y),
                                  "--data-dir",
                                  data.string(),
                                  "--press",
                                  "250:" + gear.centre(),
                                  "--press",
                                  "300:" + leaderboard.centre(),
                                  "--shot",
                                  "290:" + (folder / "options.png").string(),
                                  "--shot",
                                  "340:" + (folder / "board.png").string(),
                                  "--key",
                                  "350:escape",
                                  "--shot",
                                  "380:" + (folder / "closed.png").string()};
    const fs::path log = folder / "run.log";
    ASSERT_EQ(window_check::run(args, window_check::windowEnvironment(display->name()), log), 0)
        << window_check::readFile(log);
    const std::string logText = window_check::readFile(log);

    const Image options = Image::load(folder / "options.png");
    const Image board = Image::load(folder / "board.png");
    const Image closed = Image::load(folder / "closed.png");
    // The boxes were computed for this size; in a shot of another size they would cover the wrong
    // pixels.
    ASSERT_EQ(board.width, size.x);
    ASSERT_EQ(board.height, size.y);
    EXPECT_LT(share(options, panel, navy), 0.5) << "no board before the press";
    EXPECT_GT(share(board, panel, navy), 0.6) << "the board's backing";
    EXPECT_GT(share(board, title, white), 0.03) << "its title";
    EXPECT_GT(share(board, firstRow, white), 0.03) << "the best race";
    EXPECT_LT(share(board, thirdRow, white), 0.01) << "two races, two rows";
    EXPECT_LT(share(closed, panel, navy), 0.5) << "Escape closed it";
    // The log tells which action Escape took, which the closing shot alone does not show.
    EXPECT_NE(logText.find("Back: closed the best scores"), std::string::npos) << logText;
    EXPECT_EQ(logText.find("asking to quit"), std::string::npos) << "Escape went back one screen only";
}

INSTANTIATE_TEST_SUITE_P(Window, BestScoresWindowTest,
                         ::testing::Values(glm::ivec2(1280, 720), glm::ivec2(720, 1280)),
                         [](const auto& param) {
                             // The outer param is the test info and its member param the size, so
                             // 1280x720 is named Landscape.
                             return param.param.x > param.param.y ? "Landscape" : "Portrait";
                         });

}  // namespace

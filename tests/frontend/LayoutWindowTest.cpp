// The screens in the real window at the sizes players bring, upright and wide, on a private X
// server big enough for a tablet held upright: a returning player opens the options, goes back,
// plays a race on a three-second first stretch, lets the save-me offer run out and reaches the
// score screen. The window's layout report (--layout-report) gives the laid-out rects of every
// screen it settled on; each must keep the layout rules (on screen, no overlap, touch margins, a
// 9 mm finger square around every button) on the known screen the window is taken for.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "content/ui/LayoutCheck.h"
#include "content/ui/PanelBuilder.h"
#include "content/ui/PanelLayout.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/UIRoot.h"
#include "game/persistence/Database.h"
#include "support/SceneFixture.h"
#include "support/ShippedScenes.h"
#include "support/ShippedUiRoot.h"
#include "support/WindowCheck.h"

namespace {

namespace fs = std::filesystem;

struct WindowCase {
    int w, h;
    const char* device;  // the known screen the window is taken for
};

class LayoutWindowTest : public testing_support::SceneFixture,
                         public ::testing::WithParamInterface<WindowCase> {
protected:
    void SetUp() override {
        if (!window_check::PrivateDisplay::available()) GTEST_SKIP() << "Xvfb is not installed";
        SceneFixture::SetUp();
        const WindowCase& c = GetParam();
        folder = fs::temp_directory_path() / ("slipstream-layout-window-" + std::to_string(getpid()) + "-" +
                                              std::to_string(c.w) + "x" + std::to_string(c.h));
        fs::create_directories(folder / "data");
        // Room for a 1600x2560 tablet window.
        display = std::make_unique<window_check::PrivateDisplay>(folder, "2600x2600x24");
        ASSERT_FALSE(display->name().empty()) << display->log();
        root = testing_support::shippedUiRoot(*scene, c.w, c.h);
        for (const char* file : {"selection.json", "options.json"}) {
            auto read = content::PanelLayout::loadFile(fs::path(SLIPSTREAM_RESOURCE_DIR) / "ui" / file);
            ASSERT_TRUE(read.ok()) << read.error;
            panels[file] = content::PanelBuilder::build(*scene, root->gameObject().transform(), *read.layout);
        }
        // A returning player (no tutorial) on a first stretch of three seconds.
        engine::KeyValueStore store;
        ASSERT_TRUE(store.open((folder / "data" / "progress.db").string()));
        engine::KeyValueStore::setInstance(&store);
        Database::SaveTutorialDone(true);
        store.flush();
        engine::KeyValueStore::setInstance(nullptr);
        store.close();
        variant = testing_support::shortStretchScene(folder, 3.0);
    }
    void TearDown() override {
        SceneFixture::TearDown();
        display.reset();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    // A click at the centre of a widget, in window points from the top-left.
    std::string press(int frame, const char* file, const std::string& name) const {
        const auto* w = panels.at(file).get<engine::UIWidget>(name);
        EXPECT_TRUE(w) << name;
        if (!w) return {};
        const WindowCase& c = GetParam();
        const glm::vec2 centre = w->rect(c.w, c.h).center() * root->pixelScale(c.w, c.h);
        return std::to_string(frame) + ":" + std::to_string(static_cast<int>(centre.x)) + "," +
               std::to_string(static_cast<int>(static_cast<float>(c.h) - centre.y));
    }

    fs::path folder, variant;
    std::unique_ptr<window_check::PrivateDisplay> display;
    engine::UIRoot* root = nullptr;
    std::map<std::string, content::BuiltPanel> panels;
};

TEST_P(LayoutWindowTest, EveryScreenTheWindowShowsKeepsTheLayoutRules) {
    const WindowCase& c = GetParam();
    const fs::path report = folder / "layout.jsonl", log = folder / "run.log";
    // Loading ends after 2 s (frame 121); the options at 150, back at 200, play at 250; the race
    // times out, nobody takes the save-me offer, and the score screen waits for its OK. The run
    // ends half a second after the score's count-up (about frame 1030); 1150 frames at most.
    std::vector<std::string> args{std::string(SLIPSTREAM_BINARY),
                                  "--frames",
                                  "1150",
                                  "--end",
                                  "EndScoreCounting+30",
                                  "--size",
                                  std::to_string(c.w) + "x" + std::to_string(c.h),
                                  "--variant",
                                  variant.string(),
                                  "--data-dir",
                                  (folder / "data").string(),
                                  "--layout-report",
                                  report.string()};
    for (const std::string& p :
         {press(150, "selection.json", "bttOptions"), press(200, "options.json", "bttCloseOptions"),
          press(250, "selection.json", "bttPlay")})
        args.insert(args.end(), {"--press", p});
    ASSERT_EQ(window_check::run(args, window_check::windowEnvironment(display->name()), log), 0)
        << window_check::readFile(log);

    std::set<std::string> screensSeen;
    std::ifstream in(report);
    for (std::string text; std::getline(in, text);) {
        const auto line = nlohmann::json::parse(text);
        const std::string where = std::to_string(line["frame"].get<int>()) + " " + line["panels"].dump();
        for (const auto& panel : line["panels"])
            screensSeen.insert(panel.get<std::string>());
        EXPECT_EQ(line["screen"], nlohmann::json::array({c.w, c.h})) << where;
        EXPECT_EQ(line["device"], c.device) << where;
        EXPECT_TRUE(line["problems"].empty()) << where << ": " << line["problems"].dump(2);
        for (const auto& w : line["widgets"]) {
            if (!w.contains("touch") || w.contains("covered")) continue;
            const std::string name = w["name"];
            EXPECT_GE(w["fingerMillimetres"].get<float>(), content::LayoutCheck::fingerMillimetres)
                << where << " " << name;
            // The touch area is larger than the sprite on every side.
            const auto &r = w["rect"], &t = w["touch"];
            EXPECT_LT(t[0].get<float>(), r[0].get<float>()) << where << " " << name;
            EXPECT_LT(t[1].get<float>(), r[1].get<float>()) << where << " " << name;
            EXPECT_GT(t[2].get<float>(), r[2].get<float>()) << where << " " << name;
            EXPECT_GT(t[3].get<float>(), r[3].get<float>()) << where << " " << name;
        }
    }
    for (const char* panel :
         {"panelLoad", "panelSelect", "panelOptions", "panelGameplay", "panelSaveMe", "panelScore"})
        EXPECT_TRUE(screensSeen.contains(panel)) << panel << " was never laid out in the window";
}

INSTANTIATE_TEST_SUITE_P(
    Window, LayoutWindowTest,
    ::testing::Values(WindowCase{720, 1280, "Phone9x16"}, WindowCase{1080, 2400, "Phone9x20"},
                      WindowCase{1600, 2560, "Tablet10x16"}, WindowCase{1280, 720, "Desktop720p"},
                      WindowCase{1920, 1080, "Desktop1080p"}, WindowCase{800, 600, "Desktop4x3"}),
    [](const auto& p) { return std::to_string(p.param.w) + "x" + std::to_string(p.param.h); });

}  // namespace

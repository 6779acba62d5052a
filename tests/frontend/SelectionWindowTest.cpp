// The screens in the real window under a private X server, pressed through with SDL mouse events
// at the places the layout files put the buttons: the loading bar, the selection screen, browsing
// right twice, buying that racer with seeded coins, upgrading its speed, pressing play and racing.
// Each step's screenshot is checked by region and colour; saved progress and the event trace show
// the purchase and that the bought level reaches the race. Landscape 1280x720 and portrait 720x1280.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "content/ui/PanelBuilder.h"
#include "content/ui/Screens.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UIWidget.h"
#include "support/SceneFixture.h"
#include "support/ShippedUiRoot.h"
#include "support/WindowCheck.h"

namespace {

namespace fs = std::filesystem;
using window_check::Image;
using window_check::Pixel;

struct Box {
    int x0, y0, x1, y1;  // screen pixels, y from the top
};

class SelectionWindowTest : public testing_support::SceneFixture,
                            public ::testing::WithParamInterface<glm::ivec2> {
protected:
    void SetUp() override {
        if (!window_check::PrivateDisplay::available()) GTEST_SKIP() << "Xvfb is not installed";
        SceneFixture::SetUp();
        size = GetParam();
        folder = fs::temp_directory_path() /
                 ("slipstream-selection-window-" + std::to_string(getpid()) + "-" + std::to_string(size.x));
        fs::create_directories(folder / "data");
        display = std::make_unique<window_check::PrivateDisplay>(folder, "1920x1920x24");
        ASSERT_FALSE(display->name().empty()) << display->log();
        // The selection layout as the game builds it, to find its buttons on this window.
        auto read =
            content::PanelLayout::loadFile(fs::path(SLIPSTREAM_RESOURCE_DIR) / "ui" / "selection.json");
        ASSERT_TRUE(read.ok()) << read.error;
        root = testing_support::shippedUiRoot(*scene, size.x, size.y);
        auto& rootObject = root->gameObject();
        layout = content::PanelBuilder::build(*scene, rootObject.transform(), *read.layout);
    }
    void TearDown() override {
        SceneFixture::TearDown();
        display.reset();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    // The screen box of a widget, in pixels from the top-left.
    Box box(const std::string& name) const {
        const auto* w = layout.get<engine::UIWidget>(name);
        EXPECT_TRUE(w) << name;
        if (!w) return {};
        const float s = root->pixelScale(size.x, size.y);
        const engine::UIRect r = w->rect(size.x, size.y);
        return {static_cast<int>(r.left() * s), static_cast<int>(static_cast<float>(size.y) - r.top() * s),
                static_cast<int>(r.right() * s),
                static_cast<int>(static_cast<float>(size.y) - r.bottom() * s)};
    }
    std::string press(int frame, const std::string& name) const {
        const Box b = box(name);
        return std::to_string(frame) + ":" + std::to_string((b.x0 + b.x1) / 2) + "," +
               std::to_string((b.y0 + b.y1) / 2);
    }
    static double share(const Image& image, Box b, const std::function<bool(const Pixel&)>& test) {
        return image.fraction(b.x0, b.y0, b.x1, b.y1, test);
    }

    glm::ivec2 size;
    fs::path folder;
    std::unique_ptr<window_check::PrivateDisplay> display;
    engine::UIRoot* root = nullptr;
    content::BuiltPanel layout;
};

bool orange(const Pixel& p) {
    return p.r > 200 && p.g > 80 && p.g < 160 && p.b < 70;
}
bool gold(const Pixel& p) {
    return p.r > 200 && p.g > 160 && p.b < 90;
}
bool white(const Pixel& p) {
    return p.r > 235 && p.g > 235 && p.b > 235;
}
bool red(const Pixel& p) {
    return p.r > 130 && p.g < 70 && p.b < 70;
}
bool yellow(const Pixel& p) {
    return p.r > 150 && p.g > 120 && p.b < 60;
}

TEST_P(SelectionWindowTest, APersonBrowsesBuysUpgradesAndRaces) {
    {
        engine::KeyValueStore seeded;  // the coins a player has saved
        ASSERT_TRUE(seeded.open((folder / "data" / "progress.db").string()));
        seeded.setInt("Coins", 2000);
        ASSERT_TRUE(seeded.flush());
    }
    // Loading ends after 2 s (frame 121); then the presses, each followed by a screenshot.
    const std::vector<std::string> shots{"60:loading", "140:selection", "185:locked",
                                         "222:bought", "245:upgraded",  "500:race"};
    std::vector<std::string> args{std::string(SLIPSTREAM_BINARY),
                                  "--frames",
                                  "501",
                                  "--size",
                                  std::to_string(size.x) + "x" + std::to_string(size.y),
                                  "--data-dir",
                                  (folder / "data").string(),
                                  "--trace",
                                  (folder / "trace.jsonl").string()};
    for (const std::string& p : {press(150, "bttRight"), press(165, "bttRight"), press(190, "bttPlay"),
                                 press(226, "bttUpgradeSpeed"), press(250, "bttPlay")})
        args.insert(args.end(), {"--press", p});
    for (const std::string& s : shots) {
        const auto colon = s.find(':');
        args.insert(args.end(),
                    {"--shot", s.substr(0, colon + 1) + (folder / (s.substr(colon + 1) + ".png")).string()});
    }
    const fs::path log = folder / "run.log";
    ASSERT_EQ(window_check::run(args, window_check::windowEnvironment(display->name()), log), 0)
        << window_check::readFile(log);
    auto shot = [&](const char* name) {
        Image image = Image::load(folder / (std::string(name) + ".png"));
        EXPECT_EQ(image.width, size.x) << name;
        EXPECT_EQ(image.height, size.y) << name;
        return image;
    };

    const Image loading = shot("loading");
    ASSERT_FALSE(loading.data.empty());
    EXPECT_GT(share(loading, {0, 0, size.x, size.y / 4}, [](const Pixel& p) { return p.b > p.r + 30; }), 0.8)
        << "the loading panel's blue backdrop";
    // The bar sits in the middle, 608x28 virtual pixels at 80 below the centre.
    const float s = root->pixelScale(size.x, size.y);
    const int cx = size.x / 2, barY = static_cast<int>(static_cast<float>(size.y) / 2 + 80 * s);
    EXPECT_GT(
        share(loading, {cx - static_cast<int>(250 * s), barY - 4, cx + static_cast<int>(250 * s), barY + 4},
              orange),
        0.8)
        << "the loading bar is full: the pools are made within the first second";

    const Image selection = shot("selection");
    const Box play = box("bttPlay"), lock = box("lockArea");
    EXPECT_GT(share(selection, play, orange), 0.4) << "the play button";
    EXPECT_LT(share(selection, lock, white), 0.05) << "no lock over the free racer";
    EXPECT_GT(share(selection, box("upgradeRows"), [](const Pixel& p) { return p.luminance() < 90; }), 0.3)
        << "the upgrade rows' dark back";
    // The racer preview faces the focused racer: the yellow first one, then (two presses on) the red.
    const Box preview = box("racerPreview");
    EXPECT_GT(share(selection, preview, yellow), 0.02) << "the preview shows the yellow racer";
    EXPECT_GT(share(selection, preview, [](const Pixel& p) { return p.b > p.r + 30; }), 0.1)
        << "and the sky behind it";

    const Image locked = shot("locked");
    EXPECT_GT(share(locked, lock, white), 0.08) << "the lock over the third racer";
    EXPECT_GT(share(locked, box("buyIcon"), gold), 0.15) << "the buy button shows the coin and the price";
    EXPECT_GT(share(locked, preview, red), 0.02) << "the preview follows the browse to the red racer";
    EXPECT_LT(share(locked, preview, yellow), 0.01);

    const Image bought = shot("bought");
    EXPECT_LT(share(bought, lock, white), 0.05) << "bought: the lock is gone";
    EXPECT_LT(share(bought, box("buyIcon"), gold), 0.05) << "the play caption is back";
    EXPECT_GT(share(bought, box("bttUpgradeSpeed"),
                    [](const Pixel& p) { return p.g > 170 && p.r < 190 && p.b < 90; }),
              0.3)
        << "an owned racer shows its green upgrade buttons";

    const Image race = shot("race");
    EXPECT_LT(share(race, play, orange), 0.2) << "the selection panel is closed";
    EXPECT_GT(share(race, {0, size.y * 3 / 4, size.x, size.y},
                    [](const Pixel& p) {
                        return p.saturation() < 30 && p.luminance() > 40 && p.luminance() < 140;
                    }),
              0.4)
        << "the road of the race";

    // Saved progress: 2000 - 1500 for the racer - 200 for its first speed level.
    engine::KeyValueStore disk;
    ASSERT_TRUE(disk.open((folder / "data" / "progress.db").string()));
    EXPECT_EQ(disk.getInt("Coins", -1), 300);
    EXPECT_EQ(disk.getInt("Player_2", 0), 1);
    EXPECT_EQ(disk.getInt("Player_2_SpeedLevel", 0), 1);
    // The race used racer 2 with the bought level: its 60 + 1.5 for the level.
    const std::string trace = window_check::readFile(folder / "trace.jsonl");
    const auto start = trace.find("\"event\":\"StartRace\"");
    ASSERT_NE(start, std::string::npos);
    const std::string line = trace.substr(start, trace.find('\n', start) - start);
    EXPECT_NE(line.find("\"selectedPlayerInd\":2"), std::string::npos) << line;
    EXPECT_NE(line.find("\"speedPlayer\":61.5"), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(Window, SelectionWindowTest,
                         ::testing::Values(glm::ivec2(1280, 720), glm::ivec2(720, 1280)), [](const auto& p) {
                             return std::string(p.param.x > p.param.y ? "Landscape" : "Portrait");
                         });

}  // namespace

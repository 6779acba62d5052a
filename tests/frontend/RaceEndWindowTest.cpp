// The end of a race in the real window under a private X server, landscape and portrait: a
// returning player's race on a three-second first stretch runs out of time, the save-me offer
// shows its countdown with continue and give up, the bot gives up through the button, the score
// screen counts up with the double-coins button, the button goes once the coins are doubled, and
// OK brings the selection screen back. A first run's event trace gives the frames; a second run
// takes the screenshots there, each checked by region and colour. And a first start: the tutorial
// played with SDL key events, a continue and a give-up clicked on the offer's buttons, the score
// panel sliding in, double coins and OK clicked, all scripted at moments after the game's events.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "content/ui/PanelBuilder.h"
#include "content/ui/PanelLayout.h"
#include "content/ui/Screens.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/UIRoot.h"
#include "game/persistence/Database.h"
#include "support/SceneFixture.h"
#include "support/ShippedScenes.h"
#include "support/ShippedUiRoot.h"
#include "support/WindowCheck.h"

namespace {

namespace fs = std::filesystem;
using window_check::Image;
using window_check::Pixel;

struct Box {
    int x0, y0, x1, y1;
};

class RaceEndWindowTest : public testing_support::SceneFixture,
                          public ::testing::WithParamInterface<glm::ivec2> {
protected:
    void SetUp() override {
        if (!window_check::PrivateDisplay::available()) GTEST_SKIP() << "Xvfb is not installed";
        SceneFixture::SetUp();
        size = GetParam();
        folder = fs::temp_directory_path() /
                 ("slipstream-race-end-window-" + std::to_string(getpid()) + "-" + std::to_string(size.x));
        fs::create_directories(folder);
        display = std::make_unique<window_check::PrivateDisplay>(folder, "1920x1920x24");
        ASSERT_FALSE(display->name().empty()) << display->log();
        root = testing_support::shippedUiRoot(*scene, size.x, size.y);
        auto& rootObject = root->gameObject();
        for (const char* file : {"selection.json", "gameplay.json", "saveme.json", "score.json"}) {
            auto read = content::PanelLayout::loadFile(fs::path(SLIPSTREAM_RESOURCE_DIR) / "ui" / file);
            ASSERT_TRUE(read.ok()) << read.error;
            panels[file] = content::PanelBuilder::build(*scene, rootObject.transform(), *read.layout);
        }
        // A first stretch of three seconds, so the race is over soon.
        variant = testing_support::shortStretchScene(folder, 3.0);
    }
    void TearDown() override {
        SceneFixture::TearDown();
        display.reset();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    // A returning player's saved progress, or a first start's empty one; fresh for each run.
    fs::path seededDataDir(const std::string& name, bool returning) {
        const fs::path dir = folder / name;
        fs::create_directories(dir);
        if (!returning) return dir;
        engine::KeyValueStore store;
        EXPECT_TRUE(store.open((dir / "progress.db").string()));
        engine::KeyValueStore::setInstance(&store);
        Database::SaveTutorialDone(true);
        store.flush();
        engine::KeyValueStore::setInstance(nullptr);
        store.close();
        return dir;
    }
    int runGame(std::vector<std::string> args, const std::string& name, bool returning = true) {
        std::vector<std::string> command{std::string(SLIPSTREAM_BINARY),
                                         "--size",
                                         std::to_string(size.x) + "x" + std::to_string(size.y),
                                         "--variant",
                                         variant.string(),
                                         "--data-dir",
                                         seededDataDir(name, returning).string()};
        command.insert(command.end(), args.begin(), args.end());
        const fs::path log = folder / (name + ".log");
        const int code = window_check::run(command, window_check::windowEnvironment(display->name()), log);
        EXPECT_EQ(code, 0) << window_check::readFile(log);
        return code;
    }
    Box box(const char* file, const std::string& name) const {
        const auto* w = panels.at(file).get<engine::UIWidget>(name);
        EXPECT_TRUE(w) << name;
        if (!w) return {};
        const float s = root->pixelScale(size.x, size.y);
        const engine::UIRect r = w->rect(size.x, size.y);
        return {static_cast<int>(r.left() * s), static_cast<int>(static_cast<float>(size.y) - r.top() * s),
                static_cast<int>(r.right() * s),
                static_cast<int>(static_cast<float>(size.y) - r.bottom() * s)};
    }
    // The middle of a widget in window points, where a click lands on it.
    std::string centre(const char* file, const std::string& name) const {
        const Box b = box(file, name);
        return std::to_string((b.x0 + b.x1) / 2) + "," + std::to_string((b.y0 + b.y1) / 2);
    }
    static double share(const Image& image, Box b, const std::function<bool(const Pixel&)>& test) {
        return image.fraction(b.x0, b.y0, b.x1, b.y1, test);
    }

    glm::ivec2 size;
    fs::path folder, variant;
    std::unique_ptr<window_check::PrivateDisplay> display;
    engine::UIRoot* root = nullptr;
    std::map<std::string, content::BuiltPanel> panels;
};

bool green(const Pixel& p) {
    return p.g > 150 && p.r < 100 && p.b < 110;
}
bool red(const Pixel& p) {
    return p.r > 150 && p.g < 80 && p.b < 80;
}
bool orange(const Pixel& p) {
    return p.r > 200 && p.g > 110 && p.g < 180 && p.b < 60;
}
bool blue(const Pixel& p) {
    return p.b > 200 && p.r < 90 && p.g > 120 && p.g < 180;
}
bool darkPanel(const Pixel& p) {
    return p.b > p.r + 20 && p.luminance() < 60;
}
bool highlight(const Pixel& p) {  // the tutorial's pale yellow arrows
    return p.r > 170 && p.g > 150 && p.b < 140 && p.r - p.b > 60;
}

TEST_P(RaceEndWindowTest, TheRaceEndsThroughTheSaveMeOfferAndTheScoreScreen) {
    // The first run tells when each moment comes.
    const fs::path trace = folder / "trace.jsonl";
    ASSERT_EQ(runGame({"--frames", "900", "--trace", trace.string()}, "first"), 0);
    std::map<std::string, int> frameOf;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        const auto event = nlohmann::json::parse(line);
        frameOf.try_emplace(event["event"].get<std::string>(), event["frame"].get<int>());
    }
    for (const char* e : {"RaceDead", "DeadEnd", "EndScoreCounting", "DoubleScoreCoins", "EndRace"})
        ASSERT_TRUE(frameOf.contains(e)) << e;
    EXPECT_LT(frameOf["RaceDead"], frameOf["DeadEnd"]);
    EXPECT_LT(frameOf["DeadEnd"], frameOf["EndScoreCounting"]);
    EXPECT_LT(frameOf["EndScoreCounting"], frameOf["DoubleScoreCoins"])
        << "the coins double after the count-up";
    EXPECT_LT(frameOf["DoubleScoreCoins"], frameOf["EndRace"]);

    const std::map<std::string, int> shots{{"saveme", frameOf["DeadEnd"] - 3},
                                           {"counting", frameOf["EndScoreCounting"] - 5},
                                           {"doubled", frameOf["DoubleScoreCoins"] + 20},
                                           {"selection", frameOf["EndRace"] + 30}};
    std::vector<std::string> args{"--frames", std::to_string(frameOf["EndRace"] + 32)};
    for (const auto& [name, frame] : shots)
        args.insert(args.end(),
                    {"--shot", std::to_string(frame) + ":" + (folder / (name + ".png")).string()});
    ASSERT_EQ(runGame(args, "second"), 0);
    const auto shot = [&](const std::string& name) {
        Image image = Image::load(folder / (name + ".png"));
        EXPECT_EQ(image.width, size.x) << name;
        return image;
    };

    const Image saveMe = shot("saveme");
    EXPECT_GT(share(saveMe, box("saveme.json", "bttContinueFace"), green), 0.5) << "the continue button";
    EXPECT_GT(share(saveMe, box("saveme.json", "bttGiveUpFace"), red), 0.5) << "the give-up button";
    EXPECT_GT(share(saveMe, box("saveme.json", "saveMeTimer"), orange), 0.2) << "the countdown ring";

    const Image counting = shot("counting");
    EXPECT_GT(share(counting, box("score.json", "bttCoinsx2Face"), orange), 0.5) << "the double-coins button";
    EXPECT_GT(share(counting, box("score.json", "bttEndRaceFace"), blue), 0.5) << "the OK button";
    EXPECT_LT(share(counting, box("saveme.json", "bttContinueFace"), green), 0.05) << "the offer has gone";

    const Image doubled = shot("doubled");
    EXPECT_LT(share(doubled, box("score.json", "bttCoinsx2Face"), orange), 0.05)
        << "doubled once: the button goes";
    EXPECT_GT(share(doubled, box("score.json", "bttEndRaceFace"), blue), 0.5);

    const Image selection = shot("selection");
    EXPECT_LT(share(selection, box("score.json", "bttEndRaceFace"), blue), 0.2)
        << "the score screen has gone";
    EXPECT_LT(share(selection, box("score.json", "resultsFace"), darkPanel), 0.5);
}

std::vector<nlohmann::json> readTrace(const fs::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        lines.push_back(nlohmann::json::parse(line));
    return lines;
}

TEST_P(RaceEndWindowTest, AFirstStartPlaysTheTutorialByKeysThenContinuesOnceByAClickAndGivesUp) {
    // Every input is a real SDL event at a moment of the game: the tutorial's keys 30 frames after
    // each stop, the clicks on the widgets' laid-out places a second after each time-out and
    // after the count-up. One run, screenshots at the moments that matter; the back press comes at
    // about frame 3270 and the run ends with the last screenshot, the frame count leaves room for a
    // slower race.
    const fs::path trace = folder / "trace.jsonl";
    const auto at = [&](const std::string& moment, const std::string& what) { return moment + ":" + what; };
    const auto shotFile = [&](const char* name) { return (folder / (std::string(name) + ".png")).string(); };
    const std::vector<std::pair<const char*, const char*>> shots{
        {"tutorialLeft", "Pause+20"},       {"tutorialBoth", "Pause#3+20"},
        {"racing", "EndTutorial+30"},       {"saveMe", "RaceDead+50"},
        {"continued", "SaveMe+30"},         {"saveMeAgain", "RaceDead#2+50"},
        {"scoreOpening", "DeadEnd+4"},      {"scoreSliding", "DeadEnd+20"},
        {"scoreIn", "DeadEnd+45"},          {"counted", "EndScoreCounting+10"},
        {"doubled", "DoubleScoreCoins+20"}, {"selection", "EndRace+30"}};
    std::vector<std::string> args{
        "--frames", "3600",
        "--end",    "EndRace+30",
        "--trace",  trace.string(),
        "--press",  at("LoadingEnded+10", centre("selection.json", "playFace")),
        "--key",    "Pause+30:left",
        "--key",    "Pause#2+30:right",
        "--key",    "Pause#3+30:left",
        "--key",    "Pause#4+30:left",
        "--press",  at("RaceDead+60", centre("saveme.json", "bttContinueFace")),
        "--press",  at("RaceDead#2+60", centre("saveme.json", "bttGiveUpFace")),
        "--press",  at("EndScoreCounting+20", centre("score.json", "bttCoinsx2Face")),
        "--press",  at("EndScoreCounting+80", centre("score.json", "bttEndRaceFace"))};
    for (const auto& [name, moment] : shots)
        args.insert(args.end(), {"--shot", at(moment, shotFile(name))});
    ASSERT_EQ(runGame(args, "first-start", false), 0);

    // The flow, from the trace: the tutorial on the race clock's zero, then the race.
    std::vector<std::string> flow;
    int tutorialInputs = 0;
    bool clockStill = true, tutorial = false;
    for (const auto& line : readTrace(trace)) {
        const std::string event = line["event"];
        if (event == "StartTutorial") tutorial = true;
        if (tutorial && line["raceTime"].get<double>() != 0.0) clockStill = false;
        if (tutorial && event == "PlayerInputKey") ++tutorialInputs;
        if (event == "EndTutorial") tutorial = false;
        for (const char* e : {"StartTutorial", "EndTutorial", "RaceDead", "SaveMe", "DeadEnd",
                              "EndScoreCounting", "DoubleScoreCoins", "EndRace"})
            if (event == e) flow.push_back(event);
    }
    const std::vector<std::string> expected{"StartTutorial",    "EndTutorial",      "RaceDead",
                                            "SaveMe",           "RaceDead",         "DeadEnd",
                                            "EndScoreCounting", "DoubleScoreCoins", "EndRace"};
    EXPECT_EQ(flow, expected);
    EXPECT_EQ(tutorialInputs, 4) << "only the four keys: nobody else steers";
    EXPECT_TRUE(clockStill) << "the race clock stands still during the tutorial";
    {
        engine::KeyValueStore store;
        ASSERT_TRUE(store.open((folder / "first-start" / "progress.db").string()));
        engine::KeyValueStore::setInstance(&store);
        EXPECT_TRUE(Database::LoadTutorialDone()) << "the tutorial is saved as done";
        engine::KeyValueStore::setInstance(nullptr);
    }

    const auto shot = [&](const char* name) {
        Image image = Image::load(shotFile(name));
        EXPECT_EQ(image.width, size.x) << name;
        return image;
    };
    const Image left = shot("tutorialLeft");
    EXPECT_GT(share(left, box("gameplay.json", "leftArrowHighlight"), highlight), 0.02)
        << "the left arrow asks";
    EXPECT_LT(share(left, box("gameplay.json", "rightArrowHighlight"), highlight), 0.01);
    const Image both = shot("tutorialBoth");
    EXPECT_GT(share(both, box("gameplay.json", "leftArrowHighlight"), highlight), 0.02) << "either side";
    EXPECT_GT(share(both, box("gameplay.json", "rightArrowHighlight"), highlight), 0.02);
    const Image racing = shot("racing");
    EXPECT_LT(share(racing, box("gameplay.json", "leftArrowHighlight"), highlight), 0.01) << "no prompt";
    // No offer's dark box: upright, the higher race camera puts grass where the continue button would be.
    EXPECT_LT(share(racing, box("saveme.json", "saveMeFace"), darkPanel), 0.05);

    for (const char* name : {"saveMe", "saveMeAgain"}) {
        const Image offer = shot(name);
        EXPECT_GT(share(offer, box("saveme.json", "bttContinueFace"), green), 0.5) << name;
        EXPECT_GT(share(offer, box("saveme.json", "bttGiveUpFace"), red), 0.5) << name;
        EXPECT_GT(share(offer, box("saveme.json", "saveMeTimer"), orange), 0.2) << name;
    }
    const Image continued = shot("continued");
    EXPECT_LT(share(continued, box("saveme.json", "bttContinueFace"), green), 0.05) << "the race goes on";
    EXPECT_LT(share(continued, box("saveme.json", "bttGiveUpFace"), red), 0.05);

    // The result lines come in one by one: the coins line, the last, is not there yet at first.
    const Image opening = shot("scoreOpening");
    EXPECT_LT(share(opening, box("score.json", "bttCoinsx2Face"), orange), 0.05) << "not yet in";
    EXPECT_GT(share(opening, box("score.json", "resultsFace"), darkPanel), 0.5) << "the panel is up";
    const Image in = shot("scoreIn");
    EXPECT_GT(share(in, box("score.json", "bttCoinsx2Face"), orange), 0.5) << "slid in, in its place";

    const Image counted = shot("counted");
    EXPECT_GT(share(counted, box("score.json", "bttCoinsx2Face"), orange), 0.5);
    EXPECT_GT(share(counted, box("score.json", "bttEndRaceFace"), blue), 0.5);
    const Image doubled = shot("doubled");
    EXPECT_LT(share(doubled, box("score.json", "bttCoinsx2Face"), orange), 0.05)
        << "doubled: the button goes";
    const Image selection = shot("selection");
    EXPECT_LT(share(selection, box("score.json", "bttEndRaceFace"), blue), 0.2) << "back to the selection";
    EXPECT_GT(share(selection, box("selection.json", "playFace"), orange), 0.5) << "the play button";
}

INSTANTIATE_TEST_SUITE_P(Window, RaceEndWindowTest,
                         ::testing::Values(glm::ivec2(1280, 720), glm::ivec2(720, 1280)), [](const auto& p) {
                             return std::string(p.param.x > p.param.y ? "Landscape" : "Portrait");
                         });

}  // namespace

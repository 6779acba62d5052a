// A race in the window under a private X server, steered by arrow keys that go through SDL's own
// event queue, recorded; the headless replay of that recording finishes the race with the same
// JSON line the window got. F9 in the middle saved the recording so far beside the progress, and
// the quit dialog, held open a second in the window, holds the replay as long.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/storage/KeyValueStore.h"
#include "frontend/replay/Recording.h"
#include "support/WindowCheck.h"

namespace {

namespace fs = std::filesystem;

class WindowReplay : public ::testing::Test {
protected:
    void SetUp() override {
        if (!window_check::PrivateDisplay::available()) GTEST_SKIP() << "Xvfb is not installed";
        folder = fs::temp_directory_path() / ("slipstream-window-replay-" + std::to_string(getpid()));
        fs::create_directories(folder);
        display = std::make_unique<window_check::PrivateDisplay>(folder);
        ASSERT_FALSE(display->name().empty()) << display->log();
    }
    void TearDown() override {
        display.reset();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    fs::path folder;
    std::unique_ptr<window_check::PrivateDisplay> display;
};

TEST_F(WindowReplay, KeysRecordedInTheWindowReplayHeadlessToTheSameRace) {
    const fs::path recording = folder / "window.jsonl";
    // The first race ends a little after frame 4100 when the racer is steered this little.
    // F9 at frame 2000, mid-race, saves the game's recording so far into the data folder.
    const fs::path data = folder / "data";
    // A player past the tutorial, with some coins: the recording starts from this saved progress.
    {
        fs::create_directories(data);
        engine::KeyValueStore store;
        ASSERT_TRUE(store.open((data / "progress.db").string()));
        store.setInt("TutorialDone", 1);
        store.setInt("Coins", 250);
    }
    const std::vector<std::string> window{
        SLIPSTREAM_BINARY, "--frames",   "4400",        "--size",   "160x90",          "--key",
        "400:left",        "--key",      "700:right",   "--key",    "900:right",       "--key",
        "1500:left",       "--key",      "2000:f9",     "--key",    "2500:escape",     "--key",
        "2560:n",          "--data-dir", data.string(), "--record", recording.string()};
    ASSERT_EQ(
        window_check::run(window, window_check::windowEnvironment(display->name()), folder / "window.log"), 0)
        << window_check::readFile(folder / "window.log");

    auto loaded = frontend::Recording::load(recording);
    ASSERT_TRUE(std::holds_alternative<frontend::Recording>(loaded)) << std::get<std::string>(loaded);
    const auto& r = std::get<frontend::Recording>(loaded);
    ASSERT_EQ(r.races.size(), 1u) << "the window's race did not finish";
    int keyTaps = 0;
    for (const auto& in : r.inputs)
        keyTaps += in.event.kind == engine::RawInput::Kind::TouchBegan ? 1 : 0;
    EXPECT_EQ(keyTaps, 4) << "each arrow key is a tap on its half of the screen";
    auto saved = frontend::Recording::load(data / "replay-2001.jsonl");
    ASSERT_TRUE(std::holds_alternative<frontend::Recording>(saved)) << std::get<std::string>(saved);
    EXPECT_EQ(std::get<frontend::Recording>(saved).frames(), 2001);
    EXPECT_TRUE(std::get<frontend::Recording>(saved).races.empty());
    // Escape asked whether to quit and N said no a second later: the answer is in the recording.
    ASSERT_EQ(r.appEvents.size(), 1u);
    EXPECT_EQ(r.appEvents[0].kind, frontend::AppEvent::Kind::Dialog);
    EXPECT_TRUE(r.setup.pauseKey);
    EXPECT_EQ(r.progress.at("Coins"), engine::KeyValueStore::Value(int32_t{250}));

    const fs::path replayed = folder / "replayed.out";
    ASSERT_EQ(window_check::run({SLIPSTREAM_BINARY, "--headless", "--json", "--replay", recording.string()},
                                {}, replayed),
              0)
        << window_check::readFile(replayed);
    std::istringstream out(window_check::readFile(replayed));
    std::vector<std::string> lines;
    for (std::string line; std::getline(out, line);)
        if (line.rfind("{\"race\"", 0) == 0) lines.push_back(line);
    EXPECT_EQ(lines, r.races);
}

}  // namespace

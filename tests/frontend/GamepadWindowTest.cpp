// A game controller driving the real window under a private X server: SDL's virtual joystick is
// plugged in by the run itself (--pad) and goes through SDL's game controller events like a
// player's pad. Down and A start the race from the selection screen, the stick and the pad steer
// it to its end, Start pauses and resumes, down, down and A leave the score screen; on the
// selection screen A opens the options, B closes them (back one screen), the next B asks to quit
// and a third B answers no. The event trace, the log and the screenshots show each step.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/WindowCheck.h"

namespace {

namespace fs = std::filesystem;
using window_check::Image;
using window_check::Pixel;

struct TracedEvent {
    int frame = 0;
    std::string state, name;
};

class GamepadWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!window_check::PrivateDisplay::available()) GTEST_SKIP() << "Xvfb is not installed";
        folder = fs::temp_directory_path() / ("slipstream-gamepad-window-" + std::to_string(getpid()));
        fs::create_directories(folder / "data");
        display = std::make_unique<window_check::PrivateDisplay>(folder);
        ASSERT_FALSE(display->name().empty()) << display->log();
    }
    void TearDown() override {
        display.reset();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    std::vector<TracedEvent> trace() const {
        std::vector<TracedEvent> events;
        std::istringstream lines(window_check::readFile(folder / "trace.jsonl"));
        for (std::string line; std::getline(lines, line);) {
            const auto j = nlohmann::json::parse(line, nullptr, false);
            if (j.is_object())
                events.push_back({j.value("frame", 0), j.value("state", ""), j.value("event", "")});
        }
        return events;
    }
    static int countOf(const std::vector<TracedEvent>& events, const std::string& name) {
        return static_cast<int>(std::count_if(events.begin(), events.end(),
                                              [&](const TracedEvent& e) { return e.name == name; }));
    }
    static const TracedEvent* first(const std::vector<TracedEvent>& events, const std::string& name) {
        for (const auto& e : events)
            if (e.name == name) return &e;
        return nullptr;
    }

    fs::path folder;
    std::unique_ptr<window_check::PrivateDisplay> display;
};

TEST_F(GamepadWindowTest, APadPressesThroughTheScreensSteersAWholeRaceAndGoesBackOneScreenAtATime) {
    const fs::path data = folder / "data";
    // A returning player: one race played headless, so the tutorial is done.
    ASSERT_EQ(
        window_check::run({SLIPSTREAM_BINARY, "--headless", "--races", "1", "--data-dir", data.string()}, {},
                          folder / "headless.log"),
        0);

    // The run ends once the quit question has had its answer (the race ends near frame 4300).
    std::vector<std::string> args = {SLIPSTREAM_BINARY,
                                     "--frames",
                                     "6500",
                                     "--end",
                                     "EndRace+560",
                                     "--size",
                                     "640x360",
                                     "--data-dir",
                                     data.string(),
                                     "--trace",
                                     (folder / "trace.jsonl").string()};
    auto pad = [&args](int frame, const char* input) {
        args.push_back("--pad");
        args.push_back(std::to_string(frame) + ":" + input);
    };
    auto shot = [&](int frame, const char* file) {
        args.push_back("--shot");
        args.push_back(std::to_string(frame) + ":" + (folder / file).string());
    };
    pad(200, "down");  // the keyboard focus comes to the play button
    pad(210, "a");
    // Steering the whole race, by the stick and by the pad in turn, until its time runs out.
    const char* steering[] = {"stick-left", "stick-right", "right", "left"};
    int steers = 0;
    for (int frame = 430; frame <= 3430; frame += 120)
        pad(frame, steering[steers++ % 4]);
    pad(1000, "start");
    shot(1050, "paused.png");
    pad(1100, "start");
    // The score screen, once its count is done: its two buttons in focus order, the second goes on.
    auto padAfter = [&args](const char* moment, const char* input) {
        args.push_back("--pad");
        args.push_back(std::string(moment) + ":" + input);
    };
    padAfter("EndScoreCounting+60", "down");
    padAfter("EndScoreCounting+80", "down");
    padAfter("EndScoreCounting+100", "a");
    // The selection again: up twice to the gear, A opens the options; B, B, B.
    padAfter("EndRace+120", "up");
    padAfter("EndRace+140", "up");
    padAfter("EndRace+220", "a");
    args.insert(args.end(), {"--shot", "EndRace+270:" + (folder / "options.png").string()});
    padAfter("EndRace+320", "b");
    padAfter("EndRace+420", "b");
    args.insert(args.end(), {"--shot", "EndRace+470:" + (folder / "quit.png").string()});
    padAfter("EndRace+520", "b");
    const fs::path log = folder / "window.log";
    ASSERT_EQ(window_check::run(args, window_check::windowEnvironment(display->name()), log), 0)
        << window_check::readFile(log);
    const std::string logText = window_check::readFile(log);
    EXPECT_NE(logText.find("Gamepad connected"), std::string::npos) << logText;
    EXPECT_NE(logText.find("--end: the run ended after"), std::string::npos) << "before the frames ran out";

    const auto events = trace();
    const TracedEvent* play = first(events, "ClickToPlay");
    ASSERT_NE(play, nullptr) << "A on the focused play button starts the race";
    EXPECT_LT(play->frame, 230);
    const TracedEvent* start = first(events, "StartRace");
    ASSERT_NE(start, nullptr);
    int laneChanges = 0, inputs = 0;
    for (const auto& e : events) {
        if (e.name == "PlayerChangeLane") ++laneChanges;
        if (e.name == "PlayerInputKey" && e.state == "Racing") ++inputs;
    }
    EXPECT_GE(inputs, 12) << "the stick and the pad steer the racer";
    EXPECT_GE(laneChanges, 10);
    const TracedEvent* pause = first(events, "Pause");
    ASSERT_NE(pause, nullptr) << "Start pauses";
    EXPECT_EQ(pause->state, "Pause");
    EXPECT_NEAR(pause->frame, 1001, 2);
    const TracedEvent* resume = first(events, "Resume");
    ASSERT_NE(resume, nullptr) << "Start again resumes";
    EXPECT_NEAR(resume->frame, 1101, 2);
    ASSERT_NE(first(events, "RaceTimeOut"), nullptr) << "the race ran to its end";
    const TracedEvent* counted = first(events, "EndScoreCounting");
    ASSERT_NE(counted, nullptr) << "the score screen counted the race";
    const TracedEvent* end = first(events, "EndRace");
    ASSERT_NE(end, nullptr) << "A on the score screen's second button ends the race";
    EXPECT_NEAR(end->frame, counted->frame + 101, 2);
    EXPECT_EQ(countOf(events, "StartRace"), 1);

    const auto options = logText.find("Back: closed the options");
    const std::string askLine = "Back: no screen to go back from; asking to quit";
    const auto asked = logText.find(askLine);
    const auto answered = logText.find("Dialog \"Quit\" answered \"No\"");
    ASSERT_NE(options, std::string::npos) << logText;
    ASSERT_NE(asked, std::string::npos) << logText;
    ASSERT_NE(answered, std::string::npos) << logText;
    EXPECT_LT(options, asked);
    EXPECT_LT(asked, answered);
    EXPECT_EQ(logText.find(askLine, asked + 1), std::string::npos) << "one question only";

    // The pictures: the pause label over the road, the options row, the quit question.
    const Image paused = Image::load(folder / "paused.png");
    ASSERT_EQ(paused.width, 640);
    const auto white = [](const Pixel& p) { return p.r > 220 && p.g > 220 && p.b > 220; };
    EXPECT_GT(paused.fraction(270, 110, 370, 140, white), 0.05) << "the \"Paused\" label";
    const Image optionsShot = Image::load(folder / "options.png");
    ASSERT_EQ(optionsShot.width, 640);
    const auto blue = [](const Pixel& p) { return p.b > 150 && p.b > p.r + 60; };
    EXPECT_GT(optionsShot.fraction(120, 150, 520, 210, blue), 0.2) << "the options row is open";
    const Image quit = Image::load(folder / "quit.png");
    ASSERT_EQ(quit.width, 640);
    EXPECT_GT(quit.fraction(190, 200, 310, 230, blue), 0.5) << "the quit question's Yes button";
}

}  // namespace

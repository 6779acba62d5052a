// Recorded headless races played back: the same JSON lines and the same event trace, frame for
// frame; a recording made on other data, on another version or cut short is refused; and the
// recording file keeps every clock read and every saved value exactly.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/AppPaths.h"
#include "engine/storage/TempDir.h"
#include "frontend/headless/HeadlessRunner.h"
#include "frontend/replay/Recording.h"
#include "game/core/GameplayData.h"
#include "support/WindowCheck.h"

namespace {

namespace fs = std::filesystem;
using frontend::HeadlessOptions;
using frontend::HeadlessRunner;
using frontend::Recording;

// Makes recordings, plays them back and compares what comes out, by two routes. Runs whose traces
// are compared start the game's binary as separate processes; refusals go through play(), which
// drives a HeadlessRunner inside the test process. The last test plays no race and checks only
// that saving and loading a Recording gives back what was put in. Files are read here as raw
// bytes, so comparing two of them is exact, and a file that can't be opened reads as empty text.
std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// lines gets one entry for each finished race, so an empty list means that none was played to its
// end.
struct Outcome {
    int exitCode = 0;
    std::vector<std::string> lines;
};

// The callback writes into run, which is declared before the runner and so outlives it.
// GameplayData is shared by the whole process and is reset here, or one call's race state would
// carry over into the next.
Outcome play(HeadlessOptions options) {
    Outcome run;
    HeadlessRunner runner(options);
    runner.afterRace = [&run](const frontend::RaceReport& report, engine::Scene&) {
        run.lines.push_back(report.toJson());
    };
    run.exitCode = runner.run();
    GameplayData::reset();
    return run;
}

class Replay : public ::testing::Test {
protected:
    // A test may have pointed the resource folder at a copy inside dir. It is set back before dir
    // is destroyed, and also when an ASSERT ended the test early, so the next test finds the
    // shipped data.
    void TearDown() override { engine::AppPaths::setResourceDir(SLIPSTREAM_RESOURCE_DIR); }
    fs::path file(const std::string& name) const { return dir.path() / name; }
    TempDir dir;
};

struct RecordedRun {
    const char* name;
    const char* scene;  // under the shipped data folder
    uint64_t seed;
    int races;
    int continues;
    bool spend;  // the director buys through the shop's widgets before each race
};

// The parameter interface is added beside Replay, so the same fixture also serves the plain TEST_F
// tests below.
class ReplayOfRecordedRuns : public Replay, public ::testing::WithParamInterface<RecordedRun> {};

// The game's JSON lines in a run's output (the log lines around them start with "[").
std::vector<std::string> raceLines(const fs::path& output) {
    std::vector<std::string> lines;
    std::istringstream text(readAll(output));
    for (std::string line; std::getline(text, line);)
        if (line.rfind("{\"race\"", 0) == 0) lines.push_back(line);
    return lines;
}

// Record and replay as a player and a developer would, each in a process of its own: instance
// ids count per process, and the trace names them.
TEST_P(ReplayOfRecordedRuns, GiveTheSameLinesAndTheSameTraceFrameForFrame) {
    const RecordedRun& c = GetParam();
    std::vector<std::string> recordArgs{SLIPSTREAM_BINARY,
                                        "--headless",
                                        "--json",
                                        "--variant",
                                        (fs::path(SLIPSTREAM_RESOURCE_DIR) / c.scene).string(),
                                        "--races",
                                        std::to_string(c.races),
                                        "--seed",
                                        std::to_string(c.seed),
                                        "--continues",
                                        std::to_string(c.continues),
                                        "--record",
                                        file("race.jsonl").string(),
                                        "--trace",
                                        file("recorded-trace.jsonl").string()};
    if (c.spend) recordArgs.push_back("--spend");
    // On failure the message carries the whole output of the child process, which is otherwise
    // lost with the folder.
    ASSERT_EQ(window_check::run(recordArgs, {}, file("recorded.out")), 0) << readAll(file("recorded.out"));
    const std::vector<std::string> recorded = raceLines(file("recorded.out"));
    ASSERT_EQ(recorded.size(), static_cast<size_t>(c.races));

    auto loaded = Recording::load(file("race.jsonl"));
    // load gives either a Recording or the reason it refused. The reason is fetched only when the
    // assertion fails; fetching it from a successful load would throw.
    ASSERT_TRUE(std::holds_alternative<Recording>(loaded)) << std::get<std::string>(loaded);
    const Recording& r = std::get<Recording>(loaded);
    EXPECT_EQ(r.seed, c.seed);
    EXPECT_EQ(r.races, recorded);
    EXPECT_GT(r.inputs.size(), 10u) << "the bot's taps are the race's input";

    // The command names no variant, seed, number of races or continues: all of these have to come
    // from the recording.
    ASSERT_EQ(
        window_check::run({SLIPSTREAM_BINARY, "--headless", "--json", "--replay", file("race.jsonl").string(),
                           "--trace", file("replayed-trace.jsonl").string()},
                          {}, file("replayed.out")),
        0)
        << readAll(file("replayed.out"));
    EXPECT_EQ(raceLines(file("replayed.out")), recorded);
    const std::string trace = readAll(file("recorded-trace.jsonl"));
    // Two missing or empty traces would compare as equal, so a real amount of text is required
    // first.
    EXPECT_GT(trace.size(), 1000u);
    // A plain comparison in EXPECT_TRUE keeps a failure from printing both traces in full.
    EXPECT_TRUE(trace == readAll(file("replayed-trace.jsonl"))) << "the event traces differ";
}

INSTANTIATE_TEST_SUITE_P(ShippedData, ReplayOfRecordedRuns,
                         ::testing::Values(RecordedRun{"DefaultVariant", "scene.json", 7, 1, 0, false},
                                           RecordedRun{"ShopAndContinues", "scene.json", 11, 2, 1, true},
                                           RecordedRun{"ShotsVariant", "variants/shots.json", 3, 1, 0,
                                                       false}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// A copy of the shipped data, so one file of it can change.
fs::path copyOfShippedData(const fs::path& where) {
    // The target folder does not exist yet; the copy creates it with everything below it.
    fs::copy(SLIPSTREAM_RESOURCE_DIR, where, fs::copy_options::recursive);
    return where;
}

struct Refusal {
    const char* name;
    // Gets both paths, though each case touches just one of them. A plain function pointer is
    // enough because the lambdas capture nothing.
    void (*spoil)(const fs::path& data, const fs::path& recording);
};

class RefusedReplay : public Replay, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RefusedReplay, ExitsWithOneAndPlaysNothing) {
    const fs::path data = copyOfShippedData(file("data"));
    engine::AppPaths::setResourceDir(data);
    HeadlessOptions recording;
    recording.sceneFile = data / "scene.json";
    recording.seed = 2;
    recording.recordFile = file("race.jsonl");
    // The untouched setup has to record without trouble, or the exit code 1 expected below could
    // have a cause other than the spoiling.
    ASSERT_EQ(play(recording).exitCode, 0);

    GetParam().spoil(data, file("race.jsonl"));
    HeadlessOptions replaying;
    replaying.replayFile = file("race.jsonl");
    const Outcome replayed = play(replaying);
    EXPECT_EQ(replayed.exitCode, 1);
    EXPECT_TRUE(replayed.lines.empty());
}

// Replaces the first match only. A text that isn't found fails the test, since the recording would
// otherwise stay unspoiled. The file is read in full before it is opened again, because opening it
// for writing empties it. ASSERT_NE needs the void return type.
void rewrite(const fs::path& file, const std::string& from, const std::string& to) {
    std::string text = readAll(file);
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

INSTANTIATE_TEST_SUITE_P(Spoiled, RefusedReplay,
                         ::testing::Values(
                             // One number of the racing physics changes after the recording.
                             Refusal{"OtherData",
                                     [](const fs::path& data, const fs::path&) {
                                         // An added newline leaves every JSON value as it was; the
                                         // changed bytes of the file alone have to be enough for
                                         // the refusal.
                                         std::ofstream(data / "racing.json", std::ios::app) << "\n";
                                     }},
                             Refusal{"OtherVersion",
                                     [](const fs::path&, const fs::path& recording) {
                                         // Puts text in front of the recorded version: "1.2" would
                                         // become "0.0.0-1.2", which differs from the original
                                         // whatever that was.
                                         rewrite(recording, "\"version\":\"", "\"version\":\"0.0.0-");
                                     }},
                             Refusal{"CutShort",
                                     [](const fs::path&, const fs::path& recording) {
                                         // Read before the truncating open below, which would
                                         // leave nothing to take half of.
                                         const std::string text = readAll(recording);
                                         std::ofstream(recording, std::ios::binary | std::ios::trunc)
                                             << text.substr(0, text.size() / 2);
                                     }},
                             Refusal{"NotARecording",
                                     [](const fs::path&, const fs::path& recording) {
                                         // Valid JSON and shaped like the start of a race's result
                                         // line, so being parseable must not be enough to pass as
                                         // a recording.
                                         std::ofstream(recording, std::ios::binary | std::ios::trunc)
                                             << "{\"race\":0}\n";
                                     }}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(Replay, ARecordingThatCannotBeWrittenIsRefusedBeforeTheRace) {
    HeadlessOptions recording;
    recording.sceneFile = fs::path(SLIPSTREAM_RESOURCE_DIR) / "scene.json";
    // Nothing creates this folder, so the file can't be opened for writing. The empty list of
    // lines then shows that the refusal came before a race was finished, not when the recording
    // was due to be saved.
    recording.recordFile = file("no-such-folder") / "race.jsonl";
    const Outcome run = play(recording);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.lines.empty());
}

TEST_F(Replay, TheFileKeepsEveryClockReadAndSavedValueExactly) {
    Recording r;
    r.version = "1";
    r.dataDigest = "00";
    // The largest uint64_t; a reader that went through a double would round it up to
    // 18446744073709551616.
    r.seed = 18446744073709551615ull;
    r.sceneFile = "scene.json";
    // A wall clock: uneven frames, far from zero, and a run of even ones.
    r.clock = {81234.123456789, 81234.140123457, 81234.1569, 81234.2, 81234.3};
    // Adding 1/60 step by step gathers rounding errors, and the loaded clock must have the very
    // same doubles, since the comparison below allows no tolerance.
    for (int i = 0; i < 50; ++i)
        r.clock.push_back(r.clock.back() + 1.0 / 60.0);
    // One value of each kind used here: an integer, a float and a string, whose quotes have to be
    // escaped in the file and restored on loading.
    r.progress = {{"Coins", int32_t{120}}, {"HighScore", 1234.5f}, {"UserId", std::string("a \"b\"")}};
    r.setup.continues = 2;
    r.setup.autoPlay = false;
    r.setup.pauseKey = true;
    // A touch and a key press, because they carry different data: the touch is checked by its
    // position, the key by its code.
    r.inputs.push_back({12, {engine::RawInput::Kind::TouchBegan, 0, {10.5f, 700.25f}}});
    r.inputs.push_back({13, {engine::RawInput::Kind::KeyDown, static_cast<int>(engine::Key::P), {}}});
    r.appEvents.push_back({40, frontend::AppEvent::Kind::Dialog, 0, 1});
    r.races.push_back("{\"race\":0,\"coins\":3}");
    ASSERT_TRUE(r.save(file("r.jsonl")));

    auto loaded = Recording::load(file("r.jsonl"));
    ASSERT_TRUE(std::holds_alternative<Recording>(loaded)) << std::get<std::string>(loaded);
    const Recording& back = std::get<Recording>(loaded);
    EXPECT_EQ(back.clock, r.clock);
    EXPECT_EQ(back.progress, r.progress);
    EXPECT_EQ(back.seed, r.seed);
    EXPECT_EQ(back.races, r.races);
    ASSERT_EQ(back.inputs.size(), 2u);
    EXPECT_EQ(back.inputs[0].event.position, r.inputs[0].event.position);
    EXPECT_EQ(back.inputs[1].event.code, static_cast<int>(engine::Key::P));
    ASSERT_EQ(back.appEvents.size(), 1u);
    EXPECT_EQ(back.appEvents[0].b, 1);
    EXPECT_FALSE(back.setup.autoPlay);
    EXPECT_TRUE(back.setup.pauseKey);
    EXPECT_LT(readAll(file("r.jsonl")).size(), 2000u) << "the run of even frames is one line";
}

}  // namespace

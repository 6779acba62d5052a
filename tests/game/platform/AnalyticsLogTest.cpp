// Analytics on the desktop: one parseable JSON object per line in the data folder, stamped with the
// game clock; a failing write is reported once and never stops the game.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/storage/LogCapture.h"
#include "engine/storage/TempDir.h"
#include "game/platform/AnalyticsLog.h"
#include "game/platform/Bridge.h"
#include "support/SceneFixture.h"

namespace {

using Quindar::Bridge;

// Drives the Bridge logging calls and reads back what they leave in the data folder. The fixture
// points that folder at a fresh temporary one, so a call's text goes through AnalyticsLog into
// analytics.jsonl, and lines() parses it again for the checks. The race clock, the rotation limit
// and the data folder are program-wide state: a test that changes one must put it back, or later
// tests inherit it.
class AnalyticsLogTest : public testing_support::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        AnalyticsLog::raceTimeSource = nullptr;  // a race test run before in this program may leave one
        // Has to come before the first logging call, since lines() looks for the file in this
        // folder and nowhere else.
        engine::AppPaths::setDataDir(dir.path());
    }
    // Undoes the program-wide settings while dir still exists: the data folder is moved elsewhere
    // first, so nothing logged later is aimed at this test's temporary folder.
    void TearDown() override {
        AnalyticsLog::raceTimeSource = nullptr;
        engine::AppPaths::setDataDir(std::filesystem::temp_directory_path() / "slipstream-tests-data");
        SceneFixture::TearDown();
    }
    // A missing file gives an empty list, because getline fails at once. Call it after the logging
    // is done: it reads the file as it stands at that moment.
    std::vector<nlohmann::json> lines() const {
        std::ifstream in(dir.path() / "analytics.jsonl");
        std::vector<nlohmann::json> parsed;
        for (std::string line; std::getline(in, line);)
            parsed.push_back(nlohmann::json::parse(line));  // throws, failing the test, on a bad line
        return parsed;
    }

    TempDir dir;
};

// The first record is checked against literal numbers and the second against the live clock. That
// works because no frame runs after the second call, so the clock still shows what was stamped:
// frame 60, about one second.
TEST_F(AnalyticsLogTest, EachCallAppendsOneLineWithItsFieldsAndTheGameClock) {
    frames(30);
    Bridge::logScreenGoogleAnalytics("Selection", nullptr);
    frames(30);
    Bridge::logEventGoogleAnalytics("CheckPoint", "L0", "Player01_ftue", nullptr);
    Bridge::logEventGoogleAnalytics("CoinsBalanceChange", "Gameplay+25", "1025", 25, nullptr);

    const auto parsed = lines();
    // Stops the test here if a line is missing, since the indexing below would run past the end.
    ASSERT_EQ(parsed.size(), 3u);
    EXPECT_EQ(parsed[0]["kind"], "screen");
    EXPECT_EQ(parsed[0]["screen"], "Selection");
    EXPECT_EQ(parsed[0]["frame"], 30);
    // 30 frames give half a second, so a frame of the fixture advances the clock by 1/60 s.
    EXPECT_NEAR(parsed[0]["time"].get<double>(), 0.5, 1e-3);

    EXPECT_EQ(parsed[1]["kind"], "event");
    EXPECT_EQ(parsed[1]["category"], "CheckPoint");
    EXPECT_EQ(parsed[1]["action"], "L0");
    EXPECT_EQ(parsed[1]["label"], "Player01_ftue");
    EXPECT_EQ(parsed[1]["frame"], engine::Time::frameCount());
    EXPECT_NEAR(parsed[1]["time"].get<double>(), engine::Time::time(), 1e-4);
    // Absence is tested with contains because parsed is const, and the JSON library's const
    // operator[] requires the key to exist.
    EXPECT_FALSE(parsed[1].contains("value"));
    // With no race clock installed the field is left out altogether, not written as zero or null.
    EXPECT_FALSE(parsed[1].contains("raceTime"));

    EXPECT_EQ(parsed[2]["value"], 25);
}

TEST_F(AnalyticsLogTest, TextsAreEscapedAndOptionalFieldsAppearWhenGiven) {
    AnalyticsLog::raceTimeSource = [] { return 12.5f; };
    const std::vector<std::string> dimensions{"a", "b"};
    // The action holds the awkward characters together: quotes, a line break that would split the
    // record in two if written raw, and braces, which a format string would take for a
    // placeholder.
    Bridge::logEventGoogleAnalytics("Shop", "Buy \"Comet\"\n{}", "naïve\\label", &dimensions);
    Bridge::logEventGoogleAnalytics("Tutorial", "Done");

    const auto parsed = lines();
    ASSERT_EQ(parsed.size(), 2u);
    EXPECT_EQ(parsed[0]["action"], "Buy \"Comet\"\n{}");
    EXPECT_EQ(parsed[0]["label"], "naïve\\label");
    EXPECT_EQ(parsed[0]["dimensions"], nlohmann::json::array({"a", "b"}));
    // 12.5 is exact in both float and double, so plain equality is enough here.
    EXPECT_EQ(parsed[0]["raceTime"], 12.5);
    // A label that is not given is still written, as an empty string, unlike the value and race
    // time, which are dropped.
    EXPECT_EQ(parsed[1]["label"], "");
}

// The line is written by hand into a reused buffer; it must read byte for byte as the JSON library
// writes the same object, for the texts and clocks that are easy to get wrong.
TEST_F(AnalyticsLogTest, LinesReadByteForByteAsTheJsonLibraryWritesThem) {
    struct Case {
        const char* what;
        std::string text;
        float raceTime;
    };
    // The texts cover escapes, raw multi-byte characters and broken UTF-8: 0xff never occurs in
    // it, and 0xc3 needs a continuation byte but meets a space. The race times include one that
    // binary cannot hold exactly (0.1) and very large and very small ones, where the written form
    // of a number may change.
    const Case cases[] = {
        {"plain", "MainMenu_Player02", 0.1f},
        {"quotes and slashes", "a \"b\" \\ c / d", 2.0f},
        {"control characters", std::string("tab\tnl\ncr\rbell\x07\x1f"), 100000.0f},
        {"multi-byte text", "naïve 🏁 ñ", 1e20f},
        {"invalid UTF-8", std::string("bad \xff\xc3 end"), 1e-7f},
        {"empty", "", -3.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts without a file, so the two lines read below are its own.
        std::filesystem::remove(dir.path() / "analytics.jsonl");
        // Static so that the lambda can read it without a capture. The initialiser runs only once,
        // hence the separate assignment for each case.
        static float raceTime = 0.0f;
        raceTime = c.raceTime;
        AnalyticsLog::raceTimeSource = [] { return raceTime; };
        const std::vector<std::string> dimensions{c.text, "x"};
        Bridge::logEventGoogleAnalytics("Shop", c.text, c.text, 7, &dimensions);
        Bridge::logScreenGoogleAnalytics(c.text, nullptr);

        std::ifstream in(dir.path() / "analytics.jsonl");
        std::string event, screen;
        ASSERT_TRUE(std::getline(in, event));
        ASSERT_TRUE(std::getline(in, screen));
        // Compact output with non-ASCII text left as it is. The replace handler substitutes U+FFFD
        // for invalid bytes; the library's default would throw on the broken UTF-8 case.
        auto dump = [](const nlohmann::ordered_json& j) {
            return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        };
        // The time is taken from the line itself, so this test checks how it is written, not its
        // value. The screen line shares it because no frame runs between the two calls.
        const double time = nlohmann::json::parse(event)["time"].get<double>();
        // Goes through the shortest decimal text of the float: 0.1f becomes the double 0.1. A
        // direct conversion would give 0.10000000149011612, and the comparison would fail on the
        // extra digits.
        const double race = std::stod(fmt::format("{}", c.raceTime));
        // The ordered type keeps the keys in the order given here. The plain json type sorts them,
        // which would break a byte comparison.
        nlohmann::ordered_json expected{{"kind", "event"},  {"category", "Shop"},
                                        {"action", c.text}, {"label", c.text},
                                        {"value", 7},       {"dimensions", dimensions},
                                        {"time", time},     {"frame", engine::Time::frameCount()},
                                        {"raceTime", race}};
        EXPECT_EQ(event, dump(expected));
        // A screen record still carries category, action and label as empty strings, but has no
        // value or dimensions.
        nlohmann::ordered_json expectedScreen{{"kind", "screen"},
                                              {"screen", c.text},
                                              {"category", ""},
                                              {"action", ""},
                                              {"label", ""},
                                              {"time", time},
                                              {"frame", engine::Time::frameCount()},
                                              {"raceTime", race}};
        EXPECT_EQ(screen, dump(expectedScreen));
    }
}

TEST_F(AnalyticsLogTest, AFailingWriteIsLoggedOnceAndIgnored) {
    std::filesystem::create_directory(dir.path() / "analytics.jsonl");  // a folder where the file should be
    LogCapture log;
    Bridge::logScreenGoogleAnalytics("Loading");
    Bridge::logEventGoogleAnalytics("Dead", "L1", "x");
    // Two calls failed and one line was logged, so the second failure stayed silent.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("analytics.jsonl"), std::string::npos);

    std::filesystem::remove(dir.path() / "analytics.jsonl");
    Bridge::logEventGoogleAnalytics("Dead", "L1", "y");
    // Writing resumes once the path is free again. The two records that failed are lost, not
    // queued: only the "y" event is in the file.
    EXPECT_EQ(lines().size(), 1u);
}

TEST_F(AnalyticsLogTest, TheFileRotatesAtItsLimitKeepingTheLastOne) {
    const std::uintmax_t shipped = AnalyticsLog::rotateAt;
    // Small enough for several rotations: a line here takes roughly 90 bytes, so a file holds
    // about twenty of the hundred events.
    AnalyticsLog::rotateAt = 2000;
    for (int i = 0; i < 100; ++i)
        Bridge::logEventGoogleAnalytics("CheckPoint", "L" + std::to_string(i), "label", nullptr);
    // Restored before the checks, so that a failing ASSERT below cannot leave the small limit to
    // later tests.
    AnalyticsLog::rotateAt = shipped;

    const auto current = std::filesystem::file_size(AnalyticsLog::path());
    const auto previous = std::filesystem::file_size(AnalyticsLog::previousPath());
    // The limit is a ceiling: rotation has to happen before the line that would cross it, not
    // after.
    EXPECT_LE(current, 2000u);
    EXPECT_LE(previous, 2000u);
    EXPECT_GT(previous, 1500u) << "the previous file was filled up to the limit";
    // The newest line is the current file's last, and the previous file ends where it begins.
    const auto parsed = lines();
    ASSERT_FALSE(parsed.empty());
    EXPECT_EQ(parsed.back()["action"], "L99");
    std::ifstream in(AnalyticsLog::previousPath());
    std::string line, last;
    while (std::getline(in, line))
        last = line;
    // Drops the leading "L" to get the number. If the previous file ends with L79, the current one
    // must begin with L80, so no event is lost or written twice at the switch.
    const int lastBefore = std::stoi(nlohmann::json::parse(last)["action"].get<std::string>().substr(1));
    EXPECT_EQ(parsed.front()["action"], "L" + std::to_string(lastBefore + 1));
    // Only the last file is kept.
    size_t files = 0;
    // rfind from position 0 succeeds only when the name starts with "analytics", so unrelated
    // files do not count.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        files += entry.path().filename().string().rfind("analytics", 0) == 0 ? 1 : 0;
    EXPECT_EQ(files, 2u);
}

}  // namespace

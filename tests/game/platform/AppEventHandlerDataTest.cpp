// The app settings record: built-in defaults when the file is missing or broken (said in one line),
// the file's values when present, and one bad value costing only that value.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/app/AppPaths.h"
#include "engine/storage/LogCapture.h"
#include "engine/storage/TempDir.h"
#include "game/platform/AppEventHandlerData.h"

namespace {

using Data = AppEventHandlerData;

// Feeds settings text through AppEventHandlerData and checks both the resulting record and the
// lines logged on the way. Most tests write a small JSON file into a temporary folder and call
// loadFrom on it, which touches no shared state. Two go through Instance(), which keeps its first
// result, so the resource folder must be set and the instance reset before a different file can be
// seen.
class AppEventHandlerDataTest : public ::testing::Test {
protected:
    // The order leaves a clean start for the next test: with the folder put back and the kept
    // instance dropped, the next Instance() call loads the shipped file again.
    void TearDown() override {
        engine::AppPaths::setResourceDir(SLIPSTREAM_RESOURCE_DIR);
        Data::resetInstance();
    }
    // The stream is a temporary, closed at the end of its statement, so the text is on disk before
    // the path is returned. The name is fixed, so a second write in the same test replaces the
    // first.
    std::filesystem::path write(const std::string& text) const {
        const auto file = dir.path() / "AppEventHandlerData.json";
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }
    // Spells the defaults out as literals instead of comparing with a fresh Data, so an accidental
    // change to a built-in value fails here.
    static void expectDefaults(const Data& data) {
        EXPECT_EQ(data.accountAndroid, Data::Account::Pellworth);
        EXPECT_EQ(data.bundleVersionAndroid, "1.0.0");
        EXPECT_EQ(data.bundleVersionCodeAndroid, 0);
        EXPECT_EQ(data.bundleVersionCodeIOS, "0");
        EXPECT_TRUE(data.playerProducts.empty());
        EXPECT_EQ(data.notificationsTime,
                  (std::vector<int32_t>{172800, 432000, 604800, 1296000, 2074000, 2592000, 5184000}));
        // Guards the index below. In a helper a failed ASSERT leaves only the helper; the calling
        // test carries on.
        ASSERT_EQ(data.notificationsText.size(), 7u);
        EXPECT_EQ(data.notificationsText[5], "Hey! Its time to play!");
        EXPECT_EQ(data.Achievements,
                  (std::vector<std::string>{"achievement_slow", "achievement_regular", "achievement_fast",
                                            "achievement_faster", "achievement_the_fastest"}));
        EXPECT_EQ(data.AchievementPoints, (std::vector<int32_t>{5000, 15000, 30000, 45000, 60000}));
        EXPECT_FALSE(data.leaderboardIdAndroid.empty());
    }

    TempDir dir;
};

TEST_F(AppEventHandlerDataTest, MissingOrBrokenFilesGiveTheDefaultsAndOneLineWhy) {
    // logged is a part of the expected message, enough to tell the reasons for rejection apart.
    struct Case {
        const char* what;
        std::optional<std::string> contents;  // none: no file at all
        const char* logged;
    };
    // All of these cost the whole file. 1e400 is well-formed JSON but above the largest double,
    // about 1.8e308, and a repeated key is refused outright instead of letting one of the two
    // values win.
    const std::vector<Case> cases{
        {"missing", std::nullopt, "not found"},
        {"not JSON", "{\"accountAndroid\": \"Quindar\",", "is not valid JSON"},
        {"empty", "", "is not valid JSON"},
        {"not an object", "[1, 2, 3]", "does not hold a JSON object"},
        // The library's range error, not a parse error: it used to end the game.
        {"number beyond a double", R"({"bundleVersionCodeIOS": 1e400})",
         "is not valid JSON (number overflow"},
        {"nested too deep", "{\"about\":" + std::string(100000, '[') + std::string(100000, ']') + "}",
         "nested deeper than 64 levels"},
        {"a key twice", R"({"codeGame": "A", "codeGame": "B"})", "codeGame (the key is given twice)"},
    };
    for (const auto& c : cases) {
        // Clears the file of the case before. Removing a file that is not there is no error, so
        // the first round passes too.
        std::filesystem::remove(dir.path() / "AppEventHandlerData.json");
        const auto file = c.contents ? write(*c.contents) : dir.path() / "AppEventHandlerData.json";
        // Created anew for each case, so the count below covers this load alone.
        LogCapture log;
        const Data data = Data::loadFrom(file);
        expectDefaults(data);
        ASSERT_EQ(log.lines().size(), 1u) << c.what;
        // The message must carry the full path, so that a reader of the log knows which file was
        // meant.
        EXPECT_NE(log.lines()[0].find(file.string()), std::string::npos) << c.what;
        EXPECT_NE(log.lines()[0].find(c.logged), std::string::npos) << log.lines()[0];
    }
}

TEST_F(AppEventHandlerDataTest, InstanceLoadsOnceAndFallsBackToDefaultsWithoutAFile) {
    engine::AppPaths::setResourceDir(dir.path());
    // Needed after changing the folder: an instance kept from an earlier load would be returned
    // without looking at the new place.
    Data::resetInstance();
    LogCapture log;
    Data& first = Data::Instance();
    expectDefaults(first);
    // The second call must return the same object. Together with the single log line below, this
    // shows that a failed load is kept and not retried.
    EXPECT_EQ(&Data::Instance(), &first);
    EXPECT_EQ(log.lines().size(), 1u) << "the file is looked for once";
}

TEST_F(AppEventHandlerDataTest, TheShippedFileHasACatalogueForSixRacers) {
    LogCapture log;
    const Data& data = Data::Instance();
    // front() is reached only when the check fails, and then the list has an entry; gtest does not
    // evaluate the message otherwise.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    ASSERT_EQ(data.playerProducts.size(), 6u);
    // Compares addresses: the accessor gives out the field itself, not a copy.
    EXPECT_EQ(&data.PlayerProducts(), &data.playerProducts);
    EXPECT_EQ(data.playerProducts[0].prize, Data::PrizeType::Free);
    EXPECT_EQ(data.playerProducts[0].coins, 0);
    // Starts at 1 because the first racer is the free one. From there each price must be strictly
    // above the one before, so the order in the file is also the price order.
    for (std::size_t i = 1; i < data.playerProducts.size(); ++i) {
        EXPECT_EQ(data.playerProducts[i].prize, Data::PrizeType::Coins) << i;
        EXPECT_GT(data.playerProducts[i].coins, data.playerProducts[i - 1].coins) << i;
    }
    for (const auto& racer : data.playerProducts) {
        // Pointers to the four cost lists let one loop check them all without copying.
        for (const auto* costs : {&racer.upgradeSpeedCoins, &racer.upgradeTurboCoins,
                                  &racer.upgradeComboCoins, &racer.upgradeHitCoins}) {
            ASSERT_GE(costs->size(), 6u) << racer.analytic;  // the most upgradeable levels of any racer
            for (std::size_t level = 1; level < costs->size(); ++level)
                EXPECT_GT((*costs)[level], (*costs)[level - 1]) << racer.analytic;
        }
    }
    EXPECT_EQ(data.LeaderboardId(), data.leaderboardIdAndroid);
    // Names and points are paired by position, so the two lists need the same length.
    EXPECT_EQ(data.Achievements.size(), data.AchievementPoints.size());
}

TEST_F(AppEventHandlerDataTest, LoadsTheFilesValues) {
    const auto file = write(R"({
        "accountAndroid": "Dunmere", "bundleVersionCodeAndroid": 42, "gameNameAndroid": "Turbo Cats",
        "leaderboardIdAndroid": "com.example.board",
        "playerProducts": [
            {"analytic": "Cat01", "prize": "Free", "coins": 0, "upgradeSpeedCoins": [10, 20]},
            {"analytic": "Cat02", "prize": "Coins", "coins": 900, "upgradeHitCoins": [5]}
        ],
        "Achievements": ["a1", "a2"], "AchievementPoints": [100, 200]
    })");
    LogCapture log;
    const Data data = Data::loadFrom(file);
    // A valid file is silent, even though it leaves many keys out: an absent key is not worth a
    // line.
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(data.account(), Data::Account::Dunmere);
    EXPECT_EQ(data.bundleVersionCodeAndroid, 42);
    EXPECT_EQ(data.GameName(), "Turbo Cats");
    EXPECT_EQ(data.LeaderboardId(), "com.example.board");
    ASSERT_EQ(data.playerProducts.size(), 2u);
    EXPECT_EQ(data.playerProducts[1].analytic, "Cat02");
    EXPECT_EQ(data.playerProducts[1].prize, Data::PrizeType::Coins);
    EXPECT_EQ(data.playerProducts[1].coins, 900);
    EXPECT_EQ(data.playerProducts[0].upgradeSpeedCoins, (std::vector<int32_t>{10, 20}));
    EXPECT_EQ(data.playerProducts[1].upgradeHitCoins, (std::vector<int32_t>{5}));
    EXPECT_EQ(data.Achievements, (std::vector<std::string>{"a1", "a2"}));
    // A default-constructed record serves as the reference for a key the file does not mention.
    EXPECT_EQ(data.bundleIdAndroid, Data().bundleIdAndroid) << "absent keys keep their defaults";
}

TEST_F(AppEventHandlerDataTest, ABadValueCostsOnlyThatValueAndIsNamed) {
    // namedKey is the path of the bad value as the log must give it, with list positions counted
    // from zero and members after a dot.
    struct Case {
        std::string json;
        std::string namedKey;
    };
    // Numbers are refused rather than bent to fit. 4294967296 is 2 to the power 32 and would wrap
    // to 0 in 32 bits, which is also the default, so only the log line shows the rejection; 1.5 is
    // not cut to 1. Negative times and costs are refused, and so is a key the record does not
    // know, which catches misspellings.
    const std::vector<Case> cases{
        {R"({"accountAndroid": "Nobody"})", "accountAndroid"},
        {R"({"bundleVersionCodeAndroid": 4294967296})", "bundleVersionCodeAndroid"},
        {R"({"bundleVersionCodeAndroid": 1.5})", "bundleVersionCodeAndroid"},
        {R"({"gameNameAndroid": 7})", "gameNameAndroid"},
        {R"({"AchievementPoints": [5000, "x", 30000, 45000, 60000]})", "AchievementPoints[1]"},
        {R"({"notificationsTime": [-1]})", "notificationsTime[0]"},
        {R"({"playerProducts": [{"coins": 0}, {"coins": "lots", "prize": "Coins"}]})",
         "playerProducts[1].coins"},
        {R"({"playerProducts": [{"prize": "Gems"}]})", "playerProducts[0].prize"},
        {R"({"playerProducts": [{"upgradeSpeedCoins": [10, -5]}]})",
         "playerProducts[0].upgradeSpeedCoins[1]"},
        {R"({"playerProducts": [{"coins": 0}, 3, {"coins": 50}]})", "playerProducts[1]"},
        {R"({"leaderbordIdAndroid": "typo"})", "leaderbordIdAndroid"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        const Data data = Data::loadFrom(write(c.json));
        ASSERT_EQ(log.lines().size(), 1u) << c.json;
        // The colons on both sides make the match exact: "playerProducts[1]" would otherwise also
        // be found in "playerProducts[1].coins".
        EXPECT_NE(log.lines()[0].find(": " + c.namedKey + ": "), std::string::npos) << log.lines()[0];
        EXPECT_EQ(data.accountAndroid, Data::Account::Pellworth);
        // Holds for the case with "x" among the points too: the bad element keeps its slot, so the
        // later points stay beside their achievements.
        EXPECT_EQ(data.AchievementPoints.size(), 5u);
    }
    // The entries around a broken one keep their places and values.
    const Data data = Data::loadFrom(write(R"({"playerProducts": [{"coins": 0}, 3, {"coins": 50}]})"));
    ASSERT_EQ(data.playerProducts.size(), 3u);
    EXPECT_EQ(data.playerProducts[2].coins, 50);
}

TEST_F(AppEventHandlerDataTest, UnpairedAchievementsAreReported) {
    LogCapture log;
    // Each value is valid by itself; only the counts, two against one, disagree. This check
    // therefore has to look at both lists after reading them.
    const Data data = Data::loadFrom(write(R"({"Achievements": ["a1", "a2"], "AchievementPoints": [100]})"));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("2 achievements but 1 achievement points"), std::string::npos);
}

}  // namespace

// Saved progress on a real store file: defaults of a fresh install, the keys each save writes,
// which saves reach the disk at once, and the SaveCoins event.
#include "game/persistence/Database.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <variant>

#include "engine/storage/KeyValueStore.h"
#include "engine/storage/LogCapture.h"
#include "engine/storage/TempDir.h"
#include "game/events/EventManager.h"

using engine::KeyValueStore;

namespace {

int rosterOfThree() {
    return 3;
}
int emptyRoster() {
    return 0;
}

class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here skips the test body, so no test runs against a store that has no
        // file.
        ASSERT_TRUE(store.open(path));
        // Database has no store parameter and works on the current instance, so this redirects its
        // loads and saves to the fixture's file.
        KeyValueStore::setInstance(&store);
    }
    void TearDown() override {
        // The store is a member and is destroyed after this, so the instance must stop pointing at
        // it first.
        KeyValueStore::setInstance(nullptr);
        Database::rosterSizeSource = savedRosterSource;
    }

    // What a fresh look at the file shows, as another launch would see it.
    bool onDisk(const std::string& key) const {
        // A second store opened on the same path sees what was flushed and not what the fixture's
        // store merely holds in memory. A file that cannot be opened counts as the key being
        // absent.
        KeyValueStore disk;
        return disk.open(path) && disk.hasKey(key);
    }

    // The declaration order is needed: the path is built from the directory, and because members
    // are destroyed in reverse, the store goes before its directory does.
    TempDir dir;
    std::string path = dir.file("progress.db");
    KeyValueStore store;
    // Read when the fixture is constructed, before a test can replace it, so that TearDown can put
    // the original back.
    int (*savedRosterSource)() = Database::rosterSizeSource;
};

}  // namespace

TEST_F(DatabaseTest, FreshInstallReadsTheDefaults) {
    EXPECT_EQ(Database::LoadCoins(), 0);
    EXPECT_EQ(Database::LoadHighscore(), 0.0f);
    EXPECT_EQ(Database::LoadLastScore(), 0.0f);
    EXPECT_FALSE(Database::LoadTutorialDone());
    EXPECT_FALSE(Database::LoadFirstRaceDone());
    // Sound is on by default, unlike the other flags, so an absent key must not simply read as
    // false.
    EXPECT_TRUE(Database::LoadSound());
    EXPECT_FALSE(Database::LoadUnlockPlayer(0));
    EXPECT_EQ(Database::LoadSpeedUpgradedLevels(0), 0);
    EXPECT_EQ(Database::LoadTurboUpgradedLevels(0), 0);
    EXPECT_EQ(Database::LoadComboUpgradedLevels(0), 0);
    EXPECT_EQ(Database::LoadHitUpgradedLevels(0), 0);
    EXPECT_TRUE(Database::IsFirstInstalation());
    EXPECT_EQ(Database::LoadPlayerConnectionAttemps(), 0);
    EXPECT_FALSE(Database::LoadPlayerConnected());
    EXPECT_EQ(Database::LoadPlayerAchievements(), 0);
    // Minus one means no sync yet, which leaves 0 usable as a real stored time.
    EXPECT_EQ(Database::LoadTimeGoogleSync(), -1);
    EXPECT_EQ(store.size(), 0u);  // reading never writes
}

TEST_F(DatabaseTest, EachSaveWritesItsKeyAndFlushesOnlyWhereItShould) {
    using Stored = std::variant<int32_t, float, std::string>;
    // The type held in the variant selects the getter used for the check. Flags are kept in two
    // forms: most as the numbers 1 and 0, two of them as the texts "True" and "False".
    struct Case {
        const char* name;
        std::function<void()> save;
        const char* key;
        Stored stored;
        bool flushes;
    };
    // The numbered keys put the racer first, so SaveSpeedUpgradedLevels(3, 2) must write 2 under
    // "Player_3_SpeedLevel". Using different numbers for racer and level exposes swapped
    // arguments.
    const Case cases[] = {
        {"SaveCoins", [] { Database::SaveCoins(250); }, "Coins", 250, true},
        {"SaveHighscore", [] { Database::SaveHighscore(1234.5f); }, "HighScoreUser", 1234.5f, true},
        {"SaveLastScore", [] { Database::SaveLastScore(99.25f); }, "ScoreUser", 99.25f, true},
        {"SaveTutorialDone", [] { Database::SaveTutorialDone(true); }, "TutorialDone", 1, true},
        {"SaveFirstRaceDone", [] { Database::SaveFirstRaceDone(true); }, "FirstRaceDone", 1, true},
        {"SaveSound", [] { Database::SaveSound(false); }, "SoundOptionUser", 0, true},
        {"SaveUnlockPlayer", [] { Database::SaveUnlockPlayer(12, true); }, "Player_12", 1, true},
        {"SaveSpeedUpgradedLevels", [] { Database::SaveSpeedUpgradedLevels(3, 2); }, "Player_3_SpeedLevel", 2,
         true},
        {"SaveTurboUpgradedLevels", [] { Database::SaveTurboUpgradedLevels(0, 4); }, "Player_0_TurboLevel", 4,
         true},
        {"SaveComboUpgradedLevels", [] { Database::SaveComboUpgradedLevels(10, 1); }, "Player_10_ComboLevel",
         1, true},
        {"SaveHitUpgradedLevels", [] { Database::SaveHitUpgradedLevels(7, 5); }, "Player_7_HitLevel", 5,
         true},
        {"FirstInstalationDone", [] { Database::FirstInstalationDone(); }, "FirstInstalation",
         std::string("False"), false},
        {"SavePlayerConnectionAttemps", [] { Database::SavePlayerConnectionAttemps(3); },
         "PlayerConnectionAttemps", 3, false},
        {"SavePlayerConnected", [] { Database::SavePlayerConnected(true); }, "PlayerConnected",
         std::string("True"), false},
        {"SavePlayerAchievements", [] { Database::SavePlayerAchievements(2); }, "PlayerAchievements", 2,
         false},
        {"SaveTimeGoogleSync", [] { Database::SaveTimeGoogleSync(638000000000000000); }, "GoogleSyncTime",
         std::string("638000000000000000"), false},
    };
    // All cases share one store, so a key may appear once. A repeated key would already be on disk
    // from the earlier SaveToDisk, and a case expecting no flush would then fail.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.save();
        if (const auto* number = std::get_if<int32_t>(&c.stored)) {
            // The fallbacks here and below differ from all the expected values, so a key that was
            // not written cannot pass as a correct one.
            EXPECT_EQ(store.getInt(c.key, -1), *number);
        } else if (const auto* real = std::get_if<float>(&c.stored)) {
            // Exact comparison works because 1234.5 and 99.25 have exact binary forms.
            EXPECT_EQ(store.getFloat(c.key, -1.0f), *real);
        } else {
            EXPECT_EQ(store.getString(c.key, "<absent>"), std::get<std::string>(c.stored));
        }
        // Must be checked before the explicit SaveToDisk below, which would hide whether the save
        // had flushed by itself.
        EXPECT_EQ(onDisk(c.key), c.flushes);
        Database::SaveToDisk();
        EXPECT_TRUE(onDisk(c.key));
    }
}

TEST_F(DatabaseTest, SaveCoinsRaisesSaveCoinsOnceAfterTheSave) {
    struct Listener {
        int raised = 0;
        int coinsSeen = -1;
        void saveCoinsHandler(void*, EventArgs&) {
            ++raised;
            // Loading from inside the handler shows that the new amount is already readable when
            // the event is raised. Raising before the save would give 0 here.
            coinsSeen = Database::LoadCoins();
        }
    } listener;
    EventManager::SaveCoins.subscribe(&listener, &Listener::saveCoinsHandler);
    Database::SaveCoins(250);
    EventManager::SaveCoins.unsubscribe(&listener, &Listener::saveCoinsHandler);

    EXPECT_EQ(listener.raised, 1);
    EXPECT_EQ(listener.coinsSeen, 250);
    // Reads the file through a separate store, so the amount is known to be flushed and not just
    // held in memory.
    KeyValueStore disk;
    ASSERT_TRUE(disk.open(path));
    EXPECT_EQ(disk.getInt("Coins", -1), 250);
}

TEST_F(DatabaseTest, UpgradeLevelsAreKeptPerRacerAndPerKind) {
    Database::SaveSpeedUpgradedLevels(3, 2);
    EXPECT_EQ(store.getInt("Player_3_SpeedLevel", -1), 2);
    EXPECT_EQ(Database::LoadSpeedUpgradedLevels(3), 2);
    EXPECT_EQ(Database::LoadTurboUpgradedLevels(3), 0);
    EXPECT_EQ(Database::LoadComboUpgradedLevels(3), 0);
    EXPECT_EQ(Database::LoadHitUpgradedLevels(3), 0);
    EXPECT_EQ(Database::LoadSpeedUpgradedLevels(2), 0);
    // Racers 3 and 30 share a text prefix, as do 1 and 11 below. A key matched or built carelessly
    // would mix up their levels.
    EXPECT_EQ(Database::LoadSpeedUpgradedLevels(30), 0);

    Database::SaveHitUpgradedLevels(1, 3);
    Database::SaveHitUpgradedLevels(11, 4);
    EXPECT_EQ(Database::LoadHitUpgradedLevels(1), 3);
    EXPECT_EQ(Database::LoadHitUpgradedLevels(11), 4);
}

TEST_F(DatabaseTest, AllPlayersBoughtChecksEveryRacerOfTheRoster) {
    Database::rosterSizeSource = &rosterOfThree;
    Database::SaveUnlockPlayer(0, true);
    // Racer 1, in the middle, is left locked, so a check that looked at just the first or the last
    // racer would wrongly report true.
    Database::SaveUnlockPlayer(2, true);
    EXPECT_FALSE(Database::AllPlayersBought());
    Database::SaveUnlockPlayer(1, true);
    EXPECT_TRUE(Database::AllPlayersBought());

    // With no racers there is nothing left to buy, so the answer is true. The reset has nothing to
    // visit either, which is why racer 1 is still unlocked afterwards.
    Database::rosterSizeSource = &emptyRoster;
    Database::ResetPlayers();
    EXPECT_TRUE(Database::AllPlayersBought());
    EXPECT_TRUE(Database::LoadUnlockPlayer(1));
}

TEST_F(DatabaseTest, ResetPlayersLocksEveryRacerOnDisk) {
    Database::rosterSizeSource = &rosterOfThree;
    for (int i = 0; i < 3; ++i)
        Database::SaveUnlockPlayer(i, true);
    Database::SaveUnlockPlayer(3, true);  // past the roster: left alone

    Database::ResetPlayers();
    // The reset has to flush its own changes, as no SaveToDisk is called in this test.
    EXPECT_FALSE(store.hasPendingChanges());
    KeyValueStore disk;
    ASSERT_TRUE(disk.open(path));
    for (const char* key : {"Player_0", "Player_1", "Player_2"}) {
        SCOPED_TRACE(key);
        // The fallback of -1 tells a stored 0 from a deleted key: locking writes a zero.
        EXPECT_EQ(disk.getInt(key, -1), 0);
    }
    EXPECT_EQ(disk.getInt("Player_3", -1), 1);
}

TEST_F(DatabaseTest, ResetUpgradesZeroesEveryLevelWithoutFlushing) {
    Database::rosterSizeSource = &rosterOfThree;
    for (int i = 0; i < 3; ++i) {
        // These saves flush by themselves, so the file holds the levels 1 to 4 before the reset
        // begins.
        Database::SaveSpeedUpgradedLevels(i, 1);
        Database::SaveTurboUpgradedLevels(i, 2);
        Database::SaveComboUpgradedLevels(i, 3);
        Database::SaveHitUpgradedLevels(i, 4);
    }
    Database::ResetUpgrades();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Database::LoadSpeedUpgradedLevels(i), 0);
        EXPECT_EQ(Database::LoadTurboUpgradedLevels(i), 0);
        EXPECT_EQ(Database::LoadComboUpgradedLevels(i), 0);
        EXPECT_EQ(Database::LoadHitUpgradedLevels(i), 0);
    }
    {
        // The block ends this view of the file before the next flush, and the later check opens
        // the file anew.
        KeyValueStore disk;
        ASSERT_TRUE(disk.open(path));
        // Memory already reads 0 while the file still says 4, which shows that the reset leaves
        // flushing to the caller.
        EXPECT_EQ(disk.getInt("Player_2_HitLevel", -1), 4);
    }
    Database::SaveToDisk();
    KeyValueStore disk;
    ASSERT_TRUE(disk.open(path));
    EXPECT_EQ(disk.getInt("Player_2_HitLevel", -1), 0);
}

TEST_F(DatabaseTest, FlagsReadAnyNonZeroAsTrue) {
    struct Case {
        const char* key;
        std::function<bool()> load;
    };
    const Case cases[] = {
        {"TutorialDone", [] { return Database::LoadTutorialDone(); }},
        {"FirstRaceDone", [] { return Database::LoadFirstRaceDone(); }},
        {"SoundOptionUser", [] { return Database::LoadSound(); }},
        {"Player_4", [] { return Database::LoadUnlockPlayer(4); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The values 7 and -1 catch a comparison with 1 or a test for positive numbers.
        for (int32_t value : {1, 7, -1}) {
            store.setInt(c.key, value);
            EXPECT_TRUE(c.load());
        }
        // Zero is stored rather than left absent. For sound this matters, because its default is
        // true and the stored 0 must win over it.
        store.setInt(c.key, 0);
        EXPECT_FALSE(c.load());
    }
}

TEST_F(DatabaseTest, TextBooleansRoundTrip) {
    Database::FirstInstalationDone();
    EXPECT_FALSE(Database::IsFirstInstalation());

    // Going back to true at the end checks that a later save replaces the text in both directions.
    for (bool connected : {true, false, true}) {
        Database::SavePlayerConnected(connected);
        EXPECT_EQ(store.getString("PlayerConnected"), connected ? "True" : "False");
        EXPECT_EQ(Database::LoadPlayerConnected(), connected);
    }
}

TEST_F(DatabaseTest, UnreadableTextBooleanLogsAndReadsAsTheDefault) {
    store.setString("PlayerConnected", "yes");
    store.setString("FirstInstalation", "");
    // Created after the values are set, so the captured lines come from the two loads that follow.
    LogCapture log;
    // The two defaults differ, false here and true for the first installation, so a shared
    // fallback of false would fail.
    EXPECT_FALSE(Database::LoadPlayerConnected());
    EXPECT_TRUE(Database::IsFirstInstalation());
    const auto warnings = log.lines();
    // The count must hold before the first line is indexed.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("PlayerConnected"), std::string::npos) << warnings[0];
    EXPECT_EQ(store.getString("PlayerConnected"), "yes");  // nothing is thrown away
}

TEST_F(DatabaseTest, GoogleSyncTimeRoundTripsAnyValue) {
    // The value 4294967296 is 2 to the power of 32 and would be lost in the store's 32-bit
    // integers, which is why the time is kept as text. Zero must come back as 0 and not as the -1
    // of a missing sync.
    for (int64_t time : {int64_t{0}, int64_t{1}, int64_t{4294967296}, int64_t{638400000000000000},
                         std::numeric_limits<int64_t>::max()}) {
        SCOPED_TRACE(time);
        Database::SaveTimeGoogleSync(time);
        EXPECT_EQ(store.getString("GoogleSyncTime"), std::to_string(time));
        EXPECT_EQ(Database::LoadTimeGoogleSync(), time);
    }
    Database::SaveToDisk();
    KeyValueStore disk;
    ASSERT_TRUE(disk.open(path));
    // Makes Database read from the newly opened store, so the largest value is checked through the
    // file and not from memory.
    KeyValueStore::setInstance(&disk);
    EXPECT_EQ(Database::LoadTimeGoogleSync(), std::numeric_limits<int64_t>::max());
    // The other store is a local that is about to be destroyed, so the instance must point at the
    // fixture's store again first.
    KeyValueStore::setInstance(&store);
}

TEST_F(DatabaseTest, GoogleSyncTimeThatIsNotANumberReadsAsNeverSynced) {
    struct Case {
        const char* text;
        bool logs;
    };
    // The whole text has to be a number: "12x" is not read as 12, and the leading space in " 12"
    // is refused. The text of twenty nines has more digits than the largest 64-bit value,
    // 9223372036854775807, and must be refused rather than wrapped or clamped.
    const Case cases[] = {
        {"", false},   {"abc", true}, {"12x", true}, {" 12", true}, {"99999999999999999999", true},
        {"1.5", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        store.setString("GoogleSyncTime", c.text);
        // A new capture for each text, so a warning from an earlier case is not counted again.
        LogCapture log;
        EXPECT_EQ(Database::LoadTimeGoogleSync(), -1);
        EXPECT_EQ(log.lines().size(), c.logs ? 1u : 0u);
    }
    // A key that is gone gives the same answer as a text that cannot be read.
    store.deleteKey("GoogleSyncTime");
    EXPECT_EQ(Database::LoadTimeGoogleSync(), -1);
}

// Uses no fixture, so no file-backed store is installed and Database falls back on the default
// instance.
TEST(DatabaseWithoutFile, WorksOnTheInMemoryStore) {
    // Other components' unit tests save progress without any file being opened.
    Database::SaveCoins(40);
    EXPECT_EQ(Database::LoadCoins(), 40);
    // That instance is not rebuilt between tests, so the coins are removed again, and the last
    // check confirms the default is back.
    KeyValueStore::Instance().deleteKey("Coins");
    EXPECT_EQ(Database::LoadCoins(), 0);
}

namespace {

TEST_F(DatabaseTest, ABestRacesListThatDoesNotReadIsIgnoredWithOneLine) {
    struct Case {
        const char* saved;
        std::vector<int64_t> read;
        size_t warnings;
    };
    // The readable list "900,4000,900,12" comes back as 4000, 900, 12: highest first, with the
    // repeated 900 dropped. One bad entry discards the whole list, so "12,abc" yields nothing
    // rather than 12. Negative numbers, gaps and a trailing comma count as bad too, each with a
    // single warning.
    const Case cases[] = {{"", {}, 0},       {"900,4000,900,12", {4000, 900, 12}, 0},
                          {"12,abc", {}, 1}, {"12,,5", {}, 1},
                          {"-3", {}, 1},     {"7,", {}, 1}};
    for (const Case& c : cases) {
        store.setString("BestRaces", c.saved);
        LogCapture log;
        EXPECT_EQ(Database::LoadBestRaces(), c.read) << c.saved;
        EXPECT_EQ(log.lines().size(), c.warnings) << c.saved;
    }
    // A bad list never costs the next race its place.
    Database::SaveBestRace(250.9f);
    // The store still held "7," from the last case, so the save started from an empty list. The
    // expected 250 shows that 250.9 is cut down to a whole number, not rounded to 251.
    EXPECT_EQ(Database::LoadBestRaces(), (std::vector<int64_t>{250}));
}

}  // namespace

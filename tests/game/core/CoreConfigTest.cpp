// CoreConfig: the variant-selected reads, the upgraded racer values, the level scale and the
// creation step that loads bought levels from a real saved-progress file.
#include "game/core/CoreConfig.h"

#include <gtest/gtest.h>

#include "engine/storage/KeyValueStore.h"
#include "engine/storage/LogCapture.h"
#include "engine/storage/TempDir.h"
#include "game/persistence/Database.h"
#include "game/race/CoreConfigComponent.h"

namespace {

// Every test runs on a store of its own and leaves no registered configuration behind.
class CoreConfigTest : public ::testing::Test {
protected:
    // Clears any configuration that is still registered, then makes this test's own store the one
    // that Database reads and writes. The fixture object is built anew for each test, so the store
    // starts empty and a load finds only what the test itself saved.
    void SetUp() override {
        CoreConfig::clearInstance();
        engine::KeyValueStore::setInstance(&store);
    }
    // Both globals hold plain addresses, and the store is a member of the fixture. The pointers
    // are reset here, before the fixture is destroyed, so that a later test cannot reach a dead
    // object through them.
    void TearDown() override {
        CoreConfig::clearInstance();
        engine::KeyValueStore::setInstance(nullptr);
    }

    engine::KeyValueStore store;  // in memory unless a test opens a file
};

// A configuration whose direction-dependent fields all differ, so a swapped read shows.
CoreConfig distinctTraffic(GameDirection direction) {
    // There is no third set of fields for the Static direction, so what Static returns has to come
    // from the accessors themselves and not from a value set here.
    CoreConfig config;
    config.gameDirection = direction;
    config.speedTraffic_GameDirectionFW = 11;
    config.speedTraffic_GameDirectionBW = 12;
    config.speedSlowTraffic_GameDirectionFW = 3;
    config.speedSlowTraffic_GameDirectionBW = 4;
    config.accelOpponentFw_GameDirectionFW = 21;
    config.accelOpponentFw_GameDirectionBW = -8;
    config.accelOpponentBw_GameDirectionFW = -41;
    config.accelOpponentBw_GameDirectionBW = -151;
    config.distSlipsteam_GameDirectionFW = 9;
    config.distSlipsteam_GameDirectionBW = 16;
    return config;
}

// The configuration is never registered in this test. The accessors therefore have to choose by
// the gameDirection of the object they are called on, without going through
// CoreConfig::Instance().
TEST_F(CoreConfigTest, DirectionSelectsTrafficAccelerationsAndSlipstream) {
    struct Row {
        GameDirection direction;
        float speedTraffic, speedSlowTraffic, accelOpponentFw, accelOpponentBw, distSlipsteam;
    };
    // Each row lists the results in the order of the struct's fields. Backward, for instance, must
    // give 12 and 4 for the two traffic speeds, -8 and -151 for the two accelerations and 16 for
    // the slipstream distance.
    const Row rows[] = {
        {GameDirection::Forward, 11, 3, 21, -41, 9},
        {GameDirection::Backward, 12, 4, -8, -151, 16},
        {GameDirection::Static, 0, 0, 0, 0, 9},  // traffic stands; slipstream reach as Forward
    };
    for (const Row& row : rows) {
        // The rows share the same five checks, so the trace carries the direction's number to tell
        // which row failed.
        SCOPED_TRACE(static_cast<int>(row.direction));
        const CoreConfig config = distinctTraffic(row.direction);
        EXPECT_EQ(config.speedTraffic(), row.speedTraffic);
        EXPECT_EQ(config.speedSlowTraffic(), row.speedSlowTraffic);
        EXPECT_EQ(config.accelOpponentFw(), row.accelOpponentFw);
        EXPECT_EQ(config.accelOpponentBw(), row.accelOpponentBw);
        EXPECT_EQ(config.distSlipsteam(), row.distSlipsteam);
    }
}

// Comparing addresses proves that the accessor hands out a reference to the member. A caller that
// keeps the result therefore depends on the configuration staying alive, and sees later changes to
// the list.
TEST_F(CoreConfigTest, CheckpointTimesIsTheListOfTheShotsSetting) {
    CoreConfig config;
    config.checkpointTimes_ShotsOn = {35, 28};
    config.checkpointTimes_ShotsOff = {30, 25, 20};
    config.gameShots = GameShots::On;
    EXPECT_EQ(&config.checkpointTimes(), &config.checkpointTimes_ShotsOn);  // the list itself, no copy
    config.gameShots = GameShots::Off;
    EXPECT_EQ(&config.checkpointTimes(), &config.checkpointTimes_ShotsOff);
}

TEST_F(CoreConfigTest, NormalSpeedByShotsAndDirection) {
    // This speed record stands alone and belongs to no racer of the configuration, so the call
    // without an argument can learn the shots and direction settings only from the registered
    // instance.
    CoreConfig::SpeedData speed;
    speed.speedPlayer_GameDirectionFW = 51;
    speed.speedPlayer_GameDirectionBW = 52;
    speed.speedPlayer_GameDirectionST = 53;
    speed.speedPlayer_GameShots = 54;
    struct Row {
        GameShots shots;
        GameDirection direction;
        float expected;
    };
    // With shots on, the direction is ignored and all three rows give 54. With shots off, the
    // direction picks 51, 52 or 53.
    const Row rows[] = {
        {GameShots::On, GameDirection::Forward, 54},   {GameShots::On, GameDirection::Backward, 54},
        {GameShots::On, GameDirection::Static, 54},    {GameShots::Off, GameDirection::Forward, 51},
        {GameShots::Off, GameDirection::Backward, 52}, {GameShots::Off, GameDirection::Static, 53},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "shots " << static_cast<int>(row.shots) << " direction "
                                        << static_cast<int>(row.direction));
        // A new configuration is built for each row. Its destruction at the end of the pass also
        // ends its registration, so no row can read the settings of the one before.
        CoreConfig config;
        config.gameShots = row.shots;
        config.gameDirection = row.direction;
        CoreConfigComponent::registerAndLoadLevels(config);
        EXPECT_EQ(speed.SpeedPlayerUpgraded(), row.expected);
        // The overload that is given a configuration must agree with the one that looks up the
        // registered instance.
        EXPECT_EQ(speed.SpeedPlayerUpgraded(config), row.expected);
    }
}

TEST_F(CoreConfigTest, UpgradedValuesAddTheGlobalIncrementPerBoughtLevel) {
    CoreConfig config;
    // The increments are shared by all racers, and each pair belongs to the two values of one
    // parameter: for speed, 1.5 goes to the normal speed and 3.0 to the maximum. The amounts are
    // exact binary fractions, so the sums below carry no rounding error of their own.
    config.speedUpgrade = {1.5f, 3.0f};
    config.turboUpgrade = {2.0f, 0.5f};
    config.comboUpgrade = {0.25f, 0.125f};
    config.hitUpgrade = {1.0f, -0.0625f};
    config.players.resize(1);
    CoreConfigComponent::registerAndLoadLevels(config);  // nothing saved: all levels 0

    // The reference stays valid because players is not resized after this point.
    CoreConfig::PlayerData& racer = config.players[0];
    // The levels are written after registration because registerAndLoadLevels replaces them with
    // the saved ones. Set earlier, they would be back at 0 by the time the values are read.
    racer.speed.upgrade.upgradedLevels = 4;
    racer.turbo.upgrade.upgradedLevels = 2;
    racer.combo.upgrade.upgradedLevels = 8;
    racer.hit.upgrade.upgradedLevels = 4;

    // The result is base plus increment times bought levels: 50 + 1.5 * 4 = 56 for the normal
    // speed, and 100 + 3 * 4 = 112 for the maximum.
    EXPECT_FLOAT_EQ(racer.speed.SpeedPlayerUpgraded(), 50 + 1.5f * 4);
    EXPECT_FLOAT_EQ(racer.speed.SpeedPlayerMaxUpgraded(), 100 + 3.0f * 4);
    EXPECT_FLOAT_EQ(racer.turbo.TurboSpeedIncUpgraded(), 40 + 2.0f * 2);
    EXPECT_FLOAT_EQ(racer.turbo.TurboDurationUpgraded(), 10 + 0.5f * 2);
    EXPECT_FLOAT_EQ(racer.combo.ComboSpeedIncUpgraded(), 4 + 0.25f * 8);
    EXPECT_FLOAT_EQ(racer.combo.ComboDurationUpgraded(), 2 + 0.125f * 8);
    // Hit upgrades soften the penalty. The speed change goes from -10 to -6, and the duration
    // shrinks from 0.5 to 0.25 because its increment is negative.
    EXPECT_FLOAT_EQ(racer.hit.HitSpeedDecUpgraded(), -10 + 1.0f * 4);
    EXPECT_FLOAT_EQ(racer.hit.HitDurationUpgraded(), 0.5f - 0.0625f * 4);
}

// SetUp has cleared the instance and nothing registers one here. The increments live in the
// configuration, so five bought levels add nothing, and the accessors must cope with a null
// Instance().
TEST_F(CoreConfigTest, UpgradedValuesWithoutRegisteredConfigurationAreTheBaseValues) {
    CoreConfig::TurboData turbo;
    turbo.upgrade.upgradedLevels = 5;
    EXPECT_EQ(turbo.TurboSpeedIncUpgraded(), 40);
    EXPECT_EQ(turbo.TurboDurationUpgraded(), 10);
}

TEST_F(CoreConfigTest, LevelScale) {
    struct Row {
        int startLevel, upgradeableLevels, totalLevels, upgradedLevels;
        int maxUpgradeable, current;
    };
    // The rows follow two limits. The highest reachable level is start plus upgradeable, cut at
    // the total: 2 + 5 = 7 becomes 6. The current level is start plus bought, cut at that highest
    // level: 3 + 6 = 9 becomes 7.
    const Row rows[] = {
        {2, 5, 6, 5, 6, 6},     // the scale cuts the reachable levels
        {2, 5, 6, 0, 6, 2},     // nothing bought shows the start level
        {1, 5, 10, 3, 6, 4},    // well inside the scale
        {5, 5, 10, 5, 10, 10},  // exactly fills the scale
        {0, 0, 10, 0, 0, 0},    // a parameter that cannot be upgraded
        {3, 4, 10, 6, 7, 7},    // more bought than purchasable (not through play) stays capped
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.startLevel << "+" << row.upgradedLevels << "/"
                                        << row.upgradeableLevels << " of " << row.totalLevels);
        CoreConfig::UpgradePlayerConfig upgrade{row.startLevel, 0, row.upgradeableLevels, row.totalLevels};
        // The setter stores the count as given. In the last row UpgradededLevels() still returns 6
        // although only 4 can be bought; the cap is applied when CurrentLevel() is computed.
        upgrade.setUpgradededLevels(row.upgradedLevels);
        EXPECT_EQ(upgrade.StartLevel(), row.startLevel);
        EXPECT_EQ(upgrade.UpgradededLevels(), row.upgradedLevels);
        EXPECT_EQ(upgrade.MaxUpgradeableLevel(), row.maxUpgradeable);
        EXPECT_EQ(upgrade.CurrentLevel(), row.current);
    }
}

TEST_F(CoreConfigTest, RacerWithoutSavedLevelsStartsAtZeroWithBaseValues) {
    CoreConfig config;
    // None of the increments is zero, so a level that survived loading would show in the values
    // too. A stale speed level of 3, for example, would add 2 * 3 = 6 to the normal speed.
    config.speedUpgrade = {2, 4};
    config.turboUpgrade = {2, 1};
    config.comboUpgrade = {1, 1};
    config.hitUpgrade = {1, -0.1f};
    config.players.resize(2);
    // Stale levels from the scene are replaced by what saved progress holds, which is nothing.
    config.players[1].speed.upgrade.upgradedLevels = 3;
    config.players[1].hit.upgrade.upgradedLevels = 2;
    CoreConfigComponent::registerAndLoadLevels(config);

    for (const CoreConfig::PlayerData& racer : config.players) {
        EXPECT_EQ(racer.speed.upgrade.upgradedLevels, 0);
        EXPECT_EQ(racer.turbo.upgrade.upgradedLevels, 0);
        EXPECT_EQ(racer.combo.upgrade.upgradedLevels, 0);
        EXPECT_EQ(racer.hit.upgrade.upgradedLevels, 0);
        // Neither the shots setting nor the direction is set in this test, so the defaults choose
        // the base speed, and the result must equal the forward field.
        EXPECT_EQ(racer.speed.SpeedPlayerUpgraded(), racer.speed.speedPlayer_GameDirectionFW);
        EXPECT_EQ(racer.speed.SpeedPlayerMaxUpgraded(), racer.speed.speedPlayerMax);
        EXPECT_EQ(racer.turbo.TurboSpeedIncUpgraded(), racer.turbo.turboSpeedInc);
        EXPECT_EQ(racer.turbo.TurboDurationUpgraded(), racer.turbo.turboDuration);
        EXPECT_EQ(racer.combo.ComboSpeedIncUpgraded(), racer.combo.comboSpeedInc);
        EXPECT_EQ(racer.combo.ComboDurationUpgraded(), racer.combo.comboDuration);
        EXPECT_EQ(racer.hit.HitSpeedDecUpgraded(), racer.hit.hitSpeedDec);
        EXPECT_EQ(racer.hit.HitDurationUpgraded(), racer.hit.hitDuration);
    }
}

TEST_F(CoreConfigTest, CreationLoadsEachRacersLevelsFromTheSavedProgressFile) {
    TempDir folder;
    const std::string file = folder.file("progress.db");
    {
        // A previous run of the game bought these levels and quit.
        engine::KeyValueStore previous;
        ASSERT_TRUE(previous.open(file));
        // Database works on whichever store is registered, so this one has to be installed before
        // the save calls below.
        engine::KeyValueStore::setInstance(&previous);
        // The first argument is the racer's index and the second the number of bought levels.
        // Racer 1 gets no levels, so an index that is off by one shows up as values in the wrong
        // row.
        Database::SaveSpeedUpgradedLevels(0, 3);
        Database::SaveHitUpgradedLevels(0, 1);
        Database::SaveTurboUpgradedLevels(2, 4);
        Database::SaveComboUpgradedLevels(2, 2);
        Database::SaveHitUpgradedLevels(2, 5);
        Database::SaveUnlockPlayer(0, true);
        Database::SaveUnlockPlayer(1, true);
        // Switches back before the closing brace destroys the previous store, which would
        // otherwise leave the registered pointer dangling. The previous store is also gone before
        // the file is opened again, as it would be after a restart.
        engine::KeyValueStore::setInstance(&store);
    }
    // The fixture's store is already the registered one, so opening the file here is enough for
    // Database to see the earlier progress.
    ASSERT_TRUE(store.open(file));

    CoreConfig config;
    config.speedUpgrade = {1.5f, 3.0f};
    config.players.resize(3);
    // Loading holds saved levels to what can be bought, so the limit must be in place first. A
    // limit of 5 lets the highest saved level, the 5 hit levels of racer 2, through uncut.
    for (auto& racer : config.players)
        for (auto type : {CoreConfig::UpgradeType::Speed, CoreConfig::UpgradeType::Turbo,
                          CoreConfig::UpgradeType::Combo, CoreConfig::UpgradeType::Hit})
            racer.upgradeOf(type).upgradeableLevels = 5;
    CoreConfigComponent::registerAndLoadLevels(config);

    // Registration keeps the address of this object and not a copy, which is why the loaded levels
    // can be read straight from config below.
    ASSERT_EQ(CoreConfig::Instance(), &config);
    struct Row {
        int speed, turbo, combo, hit;
    };
    const Row expected[] = {{3, 0, 0, 1}, {0, 0, 0, 0}, {0, 4, 2, 5}};
    for (size_t i = 0; i < config.players.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(config.players[i].speed.upgrade.upgradedLevels, expected[i].speed);
        EXPECT_EQ(config.players[i].turbo.upgrade.upgradedLevels, expected[i].turbo);
        EXPECT_EQ(config.players[i].combo.upgrade.upgradedLevels, expected[i].combo);
        EXPECT_EQ(config.players[i].hit.upgrade.upgradedLevels, expected[i].hit);
    }
    // Three loaded levels give 50 + 1.5 * 3 = 54.5, so the loaded count really feeds the upgraded
    // value.
    EXPECT_FLOAT_EQ(config.players[0].speed.SpeedPlayerUpgraded(), 50 + 1.5f * 3);

    // Saved progress now walks this roster of three: racer 2 is still locked.
    EXPECT_FALSE(Database::AllPlayersBought());
    // Racers 0 and 1 were unlocked in the earlier run and come from the file. This write completes
    // the set, and the next query sees it without loading the configuration again.
    Database::SaveUnlockPlayer(2, true);
    EXPECT_TRUE(Database::AllPlayersBought());
}

// Saved levels are held to what can be bought: 0 to upgradeableLevels, and no further than the
// scale's end (startLevel 8 of 10 leaves 2 however many are upgradeable).
TEST_F(CoreConfigTest, SavedLevelsOutsideTheScaleAreHeldToIt) {
    struct Case {
        int saved, startLevel, upgradeable, loaded;
        bool logged;
    };
    // A level exactly on the limit, such as 5 of 5 or 0 of 0, loads without a log line. Beyond it
    // the value is cut and reported: 6 becomes 5, -1 becomes 0, and 4 with start level 8 becomes
    // 10 - 8 = 2.
    const Case cases[] = {
        {3, 0, 5, 3, false}, {5, 0, 5, 5, false}, {6, 0, 5, 5, true}, {2147483647, 0, 5, 5, true},
        {-1, 0, 5, 0, true}, {-9, 2, 5, 0, true}, {4, 8, 5, 2, true}, {0, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "saved " << c.saved << ", start " << c.startLevel);
        // The cases share one store, so these two saves overwrite the levels of the case before.
        Database::SaveSpeedUpgradedLevels(0, c.saved);
        Database::SaveHitUpgradedLevels(0, c.saved);
        CoreConfig config;
        config.speedUpgrade = {1.5f, 3.0f};
        config.players.resize(1);
        // Only speed and hit have saved levels. Turbo and combo have nothing to cut and stay
        // silent, which the exact line count below relies on.
        for (auto type : {CoreConfig::UpgradeType::Speed, CoreConfig::UpgradeType::Hit}) {
            config.players[0].upgradeOf(type).startLevel = c.startLevel;
            config.players[0].upgradeOf(type).upgradeableLevels = c.upgradeable;
        }
        // The capture starts right before loading, so the lines it holds come from the load alone.
        LogCapture log;
        CoreConfigComponent::registerAndLoadLevels(config);
        EXPECT_EQ(config.players[0].speed.upgrade.upgradedLevels, c.loaded);
        EXPECT_EQ(config.players[0].hit.upgrade.upgradedLevels, c.loaded);
        EXPECT_FLOAT_EQ(config.players[0].speed.SpeedPlayerUpgraded(),
                        50 + 1.5f * static_cast<float>(c.loaded));
        // Speed and hit each report their own cut, which makes two lines. This must be an ASSERT
        // because the checks below index into the lines.
        ASSERT_EQ(log.lines().size(), c.logged ? 2u : 0u);
        if (c.logged) {
            // The message carries the number as it was saved, not the cut one. The speed line
            // comes before the hit line, so the order in which parameters are loaded is part of
            // this check.
            EXPECT_NE(
                log.lines()[0].find("Saved speed upgrade level " + std::to_string(c.saved) + " of racer 0"),
                std::string::npos)
                << log.lines()[0];
            EXPECT_NE(log.lines()[1].find("hit upgrade"), std::string::npos) << log.lines()[1];
        }
    }
}

TEST_F(CoreConfigTest, RegistrationBelongsToOneObject) {
    EXPECT_EQ(CoreConfig::Instance(), nullptr);
    {
        // The inner block ends the life of the registered object before the final check.
        CoreConfig config;
        CoreConfigComponent::registerAndLoadLevels(config);
        EXPECT_EQ(CoreConfig::Instance(), &config);

        const CoreConfig copy = config;  // a copy is not registered...
        EXPECT_EQ(CoreConfig::Instance(), &config);

        CoreConfig other;
        other.gameDirection = GameDirection::Static;
        // Assignment brings over the settings but not the registration. The instance is still the
        // same object, so the new direction is visible through Instance() at once.
        config = other;  // ...and assigning into the registered one keeps it registered
        EXPECT_EQ(CoreConfig::Instance(), &config);
        EXPECT_EQ(CoreConfig::Instance()->gameDirection, GameDirection::Static);
    }
    EXPECT_EQ(CoreConfig::Instance(), nullptr);  // destroying the registered one clears it
}

TEST_F(CoreConfigTest, SelectionPositionFollowsTheEnvironment) {
    CoreConfig config;
    config.players.resize(1);
    CoreConfig::PlayerData& racer = config.players[0];
    // The two positions differ only in height, so returning the wrong one changes y alone: -10000
    // against -9994.
    racer.iniSelectionPositionLand = {6, -10000, -16};
    racer.iniSelectionPositionAir = {6, -9994, -16};
    CoreConfigComponent::registerAndLoadLevels(config);
    EXPECT_EQ(racer.iniSelectionPosition(), racer.iniSelectionPositionLand);
    // The racer reads the environment from the registered configuration on each call, so a change
    // made after registration takes effect without loading again. The check above relies on land
    // being the default.
    config.gameEnvironment = GameEnvironment::Air;
    EXPECT_EQ(racer.iniSelectionPosition(), racer.iniSelectionPositionAir);
}

TEST_F(CoreConfigTest, UpgradeTypePicksTheParameter) {
    CoreConfig::PlayerData racer;
    // The start levels serve as markers: each parameter gets its own number, so upgradeOf
    // returning the wrong one is seen by its value. No registered configuration is needed for this
    // lookup.
    racer.speed.upgrade.startLevel = 1;
    racer.combo.upgrade.startLevel = 2;
    racer.turbo.upgrade.startLevel = 3;
    racer.hit.upgrade.startLevel = 4;
    EXPECT_EQ(racer.upgradeOf(CoreConfig::UpgradeType::Speed).startLevel, 1);
    EXPECT_EQ(racer.upgradeOf(CoreConfig::UpgradeType::Combo).startLevel, 2);
    EXPECT_EQ(racer.upgradeOf(CoreConfig::UpgradeType::Turbo).startLevel, 3);
    EXPECT_EQ(racer.upgradeOf(CoreConfig::UpgradeType::Hit).startLevel, 4);
}

}  // namespace

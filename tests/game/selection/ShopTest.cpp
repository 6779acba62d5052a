// The shop on a real store file: a purchase debits the coins, records the racer or the level on
// disk in one go, logs one analytics event with the new balance and raises one SaveCoins; every
// request it cannot honour changes nothing, saves nothing and logs nothing.
#include "game/selection/Shop.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/app/AppPaths.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/TempDir.h"
#include "game/events/EventManager.h"
#include "game/persistence/Database.h"
#include "game/platform/AppEventHandlerData.h"
#include "game/race/CoreConfigComponent.h"
#include "support/SceneFixture.h"

namespace {

using Prize = AppEventHandlerData::PrizeType;
using UpgradeType = CoreConfig::UpgradeType;

// Each test gets a fresh store file in its own temporary directory, a roster of three racers with
// known prices, and a live Shop that it drives only by raising events. Results are read back from
// three places: the Database, the file on disk and the analytics log.
class ShopTest : public testing_support::SceneFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(store.open(path));
        // The store and the config are members of the fixture but are reached through global
        // instances, so TearDown has to clear those before the members are destroyed.
        engine::KeyValueStore::setInstance(&store);
        // The shop's analytics file must land in the temporary directory, because analytics()
        // reads it from there.
        engine::AppPaths::setDataDir(dir.path());
        auto& products = AppEventHandlerData::Instance().playerProducts;
        products.clear();
        // Each price list holds one price per buyable level: the first speed upgrade of this racer
        // costs 100, the second 200.
        products.push_back({"Player01", Prize::Free, 0, {100, 200}, {100, 200}, {80, 160}, {80, 160}});
        products.push_back({"Player02", Prize::Coins, 500, {150, 300}, {150, 300}, {120, 240}, {120, 240}});
        // This racer lists a single price although two levels are buyable, which gives the "no
        // price listed" case: with one level bought, there is no second entry to charge.
        products.push_back({"Player03", Prize::Coins, 1500, {200}, {200}, {200}, {200}});
        config.players.resize(3);
        for (auto& p : config.players)
            for (auto type : {UpgradeType::Speed, UpgradeType::Turbo, UpgradeType::Combo, UpgradeType::Hit}) {
                // With a start level of 2 and two buyable levels, an upgrade tops out at a current
                // level of 4.
                p.upgradeOf(type).startLevel = 2;
                p.upgradeOf(type).upgradeableLevels = 2;
            }
        CoreConfigComponent::registerAndLoadLevels(config);
        // The base set-up runs before the next line because the shop is created in its scene.
        SceneFixture::SetUp();
        scene->createObject("Shop").addComponent<Shop>();
        EventManager::SaveCoins.subscribe(this, &ShopTest::saveCoinsHandler);
    }
    void TearDown() override {
        // The event outlives the fixture, so a subscription left behind would call into a
        // destroyed test object.
        EventManager::SaveCoins.unsubscribe(this, &ShopTest::saveCoinsHandler);
        SceneFixture::TearDown();
        CoreConfig::clearInstance();
        AppEventHandlerData::resetInstance();
        engine::KeyValueStore::setInstance(nullptr);
    }
    void saveCoinsHandler(void*, EventArgs&) { ++saveCoinsRaised; }

    // The analytics lines written so far.
    std::vector<std::string> analytics() const {
        // The whole file is read again on each call. While no file exists the first getline fails
        // and the result is empty, so a count taken before any purchase is 0.
        std::vector<std::string> lines;
        std::ifstream in(dir.path() / "analytics.jsonl");
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    // What another launch would read from the file.
    int onDisk(const std::string& key) const {
        // A second store opened on the same file sees what was written out, not what the first one
        // merely holds in memory. A missing key gives -1 and a file that will not open gives -2,
        // so neither passes for an expected value.
        engine::KeyValueStore disk;
        return disk.open(path) ? disk.getInt(key, -1) : -2;
    }

    // The directory is declared first because the path is built from it, and reverse destruction
    // lets the store go before the directory.
    TempDir dir;
    std::string path = dir.file("progress.db");
    engine::KeyValueStore store;
    CoreConfig config;
    int saveCoinsRaised = 0;
};

TEST_F(ShopTest, AnExactBalanceBuysTheRacerAndLeavesNothing) {
    Database::SaveCoins(500);
    // Preparing the balance is a coin save too, so the count restarts here and covers the purchase
    // alone.
    saveCoinsRaised = 0;
    EventManager::OnBuyPlayerWithCoins(1);
    EXPECT_EQ(Database::LoadCoins(), 0);
    EXPECT_TRUE(Database::LoadUnlockPlayer(1));
    EXPECT_EQ(onDisk("Coins"), 0);
    EXPECT_EQ(onDisk("Player_1"), 1) << "the racer is on disk with the debit";
    EXPECT_EQ(saveCoinsRaised, 1);
    const auto lines = analytics();
    // A fatal check, since the lines below index the first entry.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("\"category\":\"CoinsBalanceChange\""), std::string::npos) << lines[0];
    // Racer index 1 is logged as number 2, followed by the price paid.
    EXPECT_NE(lines[0].find("\"action\":\"Player2-500\""), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("\"label\":\"0\""), std::string::npos) << lines[0];
}

TEST_F(ShopTest, RacerPurchasesItCannotHonourChangeAndSaveNothing) {
    struct Case {
        const char* what;
        int coins;
        int racer;
        bool ownedBefore;
    };
    // 499 is one coin short of the price of 500, and 3 is the first index past a roster of three.
    // The balance of -600 is larger than the price in size, so only its sign rules it out.
    const Case cases[] = {
        {"too few coins", 499, 1, false},      {"already owned", 5000, 1, true},
        {"a free racer", 5000, 0, false},      {"below the roster", 5000, -1, false},
        {"beyond the roster", 5000, 3, false}, {"a damaged negative balance", -600, 1, false},
    };
    for (const Case& c : cases) {
        Database::SaveCoins(c.coins);
        // Ownership is written in both directions, so the racer owned in one case is locked again
        // for the next.
        Database::SaveUnlockPlayer(1, c.ownedBefore);
        saveCoinsRaised = 0;
        // The log keeps growing within a test, so the check compares counts rather than expecting
        // an empty file.
        const size_t linesBefore = analytics().size();
        EventManager::OnBuyPlayerWithCoins(c.racer);
        EXPECT_EQ(Database::LoadCoins(), c.coins) << c.what;
        EXPECT_EQ(Database::LoadUnlockPlayer(1), c.ownedBefore) << c.what;
        EXPECT_EQ(saveCoinsRaised, 0) << c.what;
        EXPECT_EQ(analytics().size(), linesBefore) << c.what;
    }
}

TEST_F(ShopTest, UpgradesDebitTheListedPriceRaiseTheLiveLevelAndStopAtTheLimit) {
    Database::SaveCoins(1000);
    saveCoinsRaised = 0;
    EventManager::OnUpgradeSpeed(0);
    EXPECT_EQ(Database::LoadCoins(), 900);
    EXPECT_EQ(config.players[0].speed.upgrade.upgradedLevels, 1) << "the next race uses it";
    EXPECT_EQ(onDisk("Player_0_SpeedLevel"), 1);
    EXPECT_EQ(onDisk("Coins"), 900);
    // The second level costs 200, so the balance goes from 1000 to 900 and then to 700.
    EventManager::OnUpgradeSpeed(0);
    EXPECT_EQ(Database::LoadCoins(), 700);
    EXPECT_EQ(config.players[0].speed.upgrade.CurrentLevel(), 4);
    // Two levels are buyable: the third request changes nothing, though 4 is below the 10 levels.
    EventManager::OnUpgradeSpeed(0);
    EXPECT_EQ(Database::LoadCoins(), 700);
    EXPECT_EQ(config.players[0].speed.upgrade.upgradedLevels, 2);
    EXPECT_EQ(saveCoinsRaised, 2);

    struct Case {
        void (*raise)(int);
        UpgradeType type;
        const char* action;
        int cost;
    };
    // Racer 1 has bought nothing yet, so each row pays the first price of its list: the balance
    // runs 700, 550, 430, 310, 160. Speed is logged under the name Nitro.
    const Case cases[] = {
        {&EventManager::OnUpgradeTurbo, UpgradeType::Turbo, "Upgrade_Turbo-150", 150},
        {&EventManager::OnUpgradeCombo, UpgradeType::Combo, "Upgrade_Combo-120", 120},
        {&EventManager::OnUpgradeHit, UpgradeType::Hit, "Upgrade_Hit-120", 120},
        {&EventManager::OnUpgradeSpeed, UpgradeType::Speed, "Upgrade_Nitro-150", 150},
    };
    for (const Case& c : cases) {
        const int before = Database::LoadCoins();
        c.raise(1);
        EXPECT_EQ(Database::LoadCoins(), before - c.cost) << c.action;
        EXPECT_EQ(config.players[1].upgradeOf(c.type).upgradedLevels, 1) << c.action;
        const std::string last = analytics().back();
        EXPECT_NE(last.find(std::string("\"action\":\"") + c.action + "\""), std::string::npos) << last;
        EXPECT_NE(last.find("\"label\":\"" + std::to_string(before - c.cost) + "\""), std::string::npos)
            << last;
    }
}

TEST_F(ShopTest, UpgradesItCannotHonourChangeAndSaveNothing) {
    struct Case {
        const char* what;
        int coins;
        int racer;
        int savedLevels;
    };
    // Racer 0 pays 100 for the first level, so 99 is one short. Levels -3 and 9 lie outside the
    // range 0 to 2, and racer 2 at level 1 has run out of listed prices.
    const Case cases[] = {
        {"too few coins", 99, 0, 0},
        {"beyond the roster", 5000, 7, 0},
        {"below the roster", 5000, -2, 0},
        {"a damaged negative balance", -5000, 0, 0},
        {"a damaged negative level", 5000, 0, -3},
        {"a saved level past the limit", 5000, 0, 9},
        {"no price listed for the level", 5000, 2, 1},
    };
    for (const Case& c : cases) {
        Database::SaveCoins(c.coins);
        // Racers 7 and -2 have no config entry, so there is no level to prepare or to compare
        // afterwards.
        if (c.racer >= 0 && c.racer < 3)
            config.players[static_cast<size_t>(c.racer)].speed.upgrade.upgradedLevels = c.savedLevels;
        saveCoinsRaised = 0;
        const size_t linesBefore = analytics().size();
        EventManager::OnUpgradeSpeed(c.racer);
        EXPECT_EQ(Database::LoadCoins(), c.coins) << c.what;
        if (c.racer >= 0 && c.racer < 3) {
            EXPECT_EQ(config.players[static_cast<size_t>(c.racer)].speed.upgrade.upgradedLevels,
                      c.savedLevels)
                << c.what;
        }
        EXPECT_EQ(saveCoinsRaised, 0) << c.what;
        EXPECT_EQ(analytics().size(), linesBefore) << c.what;
        // Each case must fail for a reason the shop can report: either no price is offered, or the
        // coins are below 100, the lowest speed price. With 99 coins a price exists but the
        // balance fails; with 5000 coins the cost itself has to be negative.
        EXPECT_EQ(Shop::nextUpgradeCost(c.racer, UpgradeType::Speed) >= 0 && c.coins >= 0 && c.coins >= 100,
                  false)
            << c.what;
    }
}

}  // namespace

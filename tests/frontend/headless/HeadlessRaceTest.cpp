// Whole races headless, on the real game code: every shipped variant reaches the score with
// positive meters, one seed gives one race, and many races in one process leave nothing behind.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/app/TemporaryFolder.h"
#include "engine/core/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/TempDir.h"
#include "frontend/headless/HeadlessRunner.h"
#include "game/core/CoreConfig.h"
#include "game/core/GameplayData.h"
#include "game/events/EventManager.h"
#include "game/persistence/Database.h"
#include "game/track/Block.h"
#include "game/track/Pool.h"
#include "game/track/PoolManager.h"
#include "game/track/PoolObj.h"
#include "support/ShippedScenes.h"

namespace {

using frontend::HeadlessOptions;
using frontend::HeadlessRunner;
using frontend::RaceReport;

HeadlessOptions optionsFor(const std::filesystem::path& sceneFile, int races, uint64_t seed) {
    HeadlessOptions options;
    options.sceneFile = sceneFile;
    options.races = races;
    options.seed = seed;
    return options;
}

std::vector<std::string> linesOf(const std::vector<RaceReport>& reports) {
    std::vector<std::string> lines;
    for (const auto& r : reports)
        lines.push_back(r.toJson());
    return lines;
}

// Counts the shots fired and landed, and the wrecks left with their shadow on the road.
struct ShotAndWreckCounter {
    int shots = 0;
    int shotHits = 0;
    int explosions = 0;
    int wrecksWithShadow = 0;
    ShotAndWreckCounter() {
        EventManager::OpponentShot.subscribe(this, &ShotAndWreckCounter::shot);
        EventManager::ShotHitPlayer.subscribe(this, &ShotAndWreckCounter::hit);
        EventManager::OpponentExplosion.subscribe(this, &ShotAndWreckCounter::explosion);
    }
    ~ShotAndWreckCounter() {
        EventManager::OpponentShot.unsubscribe(this, &ShotAndWreckCounter::shot);
        EventManager::ShotHitPlayer.unsubscribe(this, &ShotAndWreckCounter::hit);
        EventManager::OpponentExplosion.unsubscribe(this, &ShotAndWreckCounter::explosion);
    }
    void shot(void*, OpponentShotEventArgs&) { ++shots; }
    void hit(void*, ShotHitPlayerEventArgs&) { ++shotHits; }
    void explosion(void*, OpponentExplosionEventArgs& args) {
        ++explosions;
        if (engine::Transform* shadow = args.MyTransform() ? args.MyTransform()->find("Shadow") : nullptr)
            wrecksWithShadow += shadow->gameObject().activeInHierarchy();
    }
};

class EveryVariant : public ::testing::TestWithParam<std::filesystem::path> {
protected:
    void TearDown() override { GameplayData::reset(); }
};

TEST_P(EveryVariant, RacesReachTheScoreAndOneSeedGivesOneRace) {
    HeadlessRunner first(optionsFor(GetParam(), 3, 11));
    bool shotsOn = false;
    first.beforeRaces = [&shotsOn](engine::Scene&) {
        shotsOn = CoreConfig::Instance() != nullptr && CoreConfig::Instance()->gameShots == GameShots::On;
    };
    {
        ShotAndWreckCounter counter;
        ASSERT_EQ(first.run(), 0);
        // In a shots build the traffic shoots, and shots land; otherwise nobody shoots.
        if (shotsOn) {
            EXPECT_GT(counter.shots, 0);
            EXPECT_GT(counter.shotHits, 0);
        } else {
            EXPECT_EQ(counter.shots, 0);
        }
        EXPECT_EQ(counter.wrecksWithShadow, 0) << "of " << counter.explosions << " wrecks";
    }
    ASSERT_EQ(first.reports().size(), 3u);
    for (const RaceReport& r : first.reports()) {
        EXPECT_GT(r.totalMeters, 0.0f) << r.toJson();
        EXPECT_GT(r.distanceMeters, 0.0f) << r.toJson();
        EXPECT_NEAR(r.totalMeters, r.distanceMeters + r.comboMeters + r.explosionsMeters + r.turboMeters,
                    r.totalMeters * 1e-5f)
            << r.toJson();
        EXPECT_GT(r.raceTime, 0.0f);
        EXPECT_GT(r.frames, 0);
    }
    EXPECT_EQ(EventManager::totalSubscriberCount(), 0u);

    HeadlessRunner second(optionsFor(GetParam(), 3, 11));
    ASSERT_EQ(second.run(), 0);
    EXPECT_EQ(linesOf(first.reports()), linesOf(second.reports()));
}

// Counts, while it lives, the coins of a ramp's run-up that the racer takes and the jumps it makes.
struct RampTally {
    int rampCoins = 0;
    int jumps = 0;
    RampTally() {
        EventManager::TakeCoin.subscribe(this, &RampTally::takeCoin);
        EventManager::JumpRamp.subscribe(this, &RampTally::jumpRamp);
    }
    ~RampTally() {
        EventManager::TakeCoin.unsubscribe(this, &RampTally::takeCoin);
        EventManager::JumpRamp.unsubscribe(this, &RampTally::jumpRamp);
    }
    RampTally(const RampTally&) = delete;
    RampTally& operator=(const RampTally&) = delete;
    void takeCoin(void*, TakeCoinEventArgs& args) {
        const auto* pobj = args.CoinObj() != nullptr ? args.CoinObj()->getComponent<PoolObj>() : nullptr;
        if (pobj != nullptr && pobj->Type() == PoolObjType::RampCoin) ++rampCoins;
    }
    void jumpRamp(void*, EventArgs&) { ++jumps; }
};

// Counts the theme changes and the themes of the blocks laid while it lives.
struct ThemeTally {
    int changes = 0;
    std::set<ThemeId> laid;
    ThemeTally() {
        EventManager::ChangeTheme.subscribe(this, &ThemeTally::changeTheme);
        EventManager::PlaceBlock.subscribe(this, &ThemeTally::placeBlock);
    }
    ~ThemeTally() {
        EventManager::ChangeTheme.unsubscribe(this, &ThemeTally::changeTheme);
        EventManager::PlaceBlock.unsubscribe(this, &ThemeTally::placeBlock);
    }
    ThemeTally(const ThemeTally&) = delete;
    ThemeTally& operator=(const ThemeTally&) = delete;
    void changeTheme(void*, EventArgs&) { ++changes; }
    void placeBlock(void*, PlaceBlockEventArgs& args) {
        if (args.Block() != nullptr) laid.insert(args.Block()->ThemeID());
    }
};

bool rampsOn(const std::filesystem::path& sceneFile) {
    std::ifstream in(sceneFile);
    return nlohmann::json::parse(in).value("gameRamps", "On") == "On";
}

// The bot heads for ramps; the coins of the run-up lie in the ramp's lane before it, so a race
// with jumps takes ramp coins too, and a race without ramps none.
TEST_P(EveryVariant, RampCoinsAreTakenInARaceWithRamps) {
    RampTally tally;
    HeadlessRunner runner(optionsFor(GetParam(), 3, 11));
    ASSERT_EQ(runner.run(), 0);
    if (!rampsOn(GetParam())) {
        EXPECT_EQ(tally.jumps, 0);
        EXPECT_EQ(tally.rampCoins, 0);
        return;
    }
    ASSERT_GT(tally.jumps, 0);
    EXPECT_GE(tally.rampCoins, tally.jumps)
        << "ramp coins taken " << tally.rampCoins << " in " << tally.jumps << " jumps";
}

// A race of a minute or more goes through more than one look of the road, on land and in the air.
TEST_P(EveryVariant, TheRoadChangesThemeDuringTheRaces) {
    ThemeTally tally;
    HeadlessRunner runner(optionsFor(GetParam(), 3, 11));
    ASSERT_EQ(runner.run(), 0);
    float raceTime = 0.0f;
    for (const RaceReport& r : runner.reports())
        raceTime += r.raceTime;
    EXPECT_GE(tally.changes, static_cast<int>(raceTime / 30.0f) - 3) << raceTime << " s of racing";
    EXPECT_GE(tally.laid.size(), 2u);
    EXPECT_FALSE(tally.laid.contains(ThemeId::None));
}

INSTANTIATE_TEST_SUITE_P(Shipped, EveryVariant, ::testing::ValuesIn(testing_support::shippedSceneFiles()),
                         testing_support::shippedSceneName);

// The shortest first stretch the loader takes ends the race before the racer has gone far from
// its start behind road position 0: the score is small but never below zero.
TEST(HeadlessRace, TheShortestStretchScoresNoLessThanZero) {
    TempDir folder;
    const std::string file = testing_support::shortStretchScene(folder.path(), 1.0).string();

    HeadlessRunner runner(optionsFor(file, 2, 5));
    // Without the tutorial's turbo, which would hold the time-out well past the stretch.
    runner.beforeRaces = [](engine::Scene&) { Database::SaveTutorialDone(true); };
    ASSERT_EQ(runner.run(), 0);
    ASSERT_EQ(runner.reports().size(), 2u);
    for (const RaceReport& r : runner.reports()) {
        EXPECT_GE(r.totalMeters, 0.0f) << r.toJson();
        EXPECT_GE(r.distanceMeters, 0.0f) << r.toJson();
        EXPECT_LT(r.raceTime, 1.1f) << r.toJson();
    }
}

TEST(HeadlessRace, ContinuesAreTakenBeforeTheScore) {
    HeadlessOptions options = optionsFor(std::filesystem::path(SLIPSTREAM_RESOURCE_DIR) / "scene.json", 2, 4);
    options.continues = 2;
    HeadlessRunner runner(options);
    ASSERT_EQ(runner.run(), 0);
    for (const RaceReport& r : runner.reports())
        EXPECT_EQ(r.continues, 2) << r.toJson();
    GameplayData::reset();
}

// Many races in one process: after the first race, the subscribers, the pool sizes and the
// number of live objects come back to the same values after every race (the sanitizer build
// checks that nothing leaks). The selection screen then shows the racer just raced, and its
// widgets subscribe as that racer needs (an owned racer shows its upgrade buttons), so the
// subscribers are compared with the last sample of the same racer. An item listens for its
// SpawnItem only while it is on the road, so once the race has released everything no item is left
// waiting.
TEST(HeadlessSoak, RaceAfterRaceLeavesNothingBehind) {
    struct Sample {
        size_t subscribers = 0;   // every event but SpawnItem
        size_t waitingItems = 0;  // SpawnItem subscribers
        size_t objects = 0;
        std::vector<int> poolSizes;
    };
    std::vector<Sample> samples;
    int itemPoolSize = 0;
    HeadlessRunner runner(optionsFor(std::filesystem::path(SLIPSTREAM_RESOURCE_DIR) / "scene.json", 24, 99));
    runner.afterRace = [&](const RaceReport&, engine::Scene& scene) {
        Sample s;
        for (const auto& event : EventManager::allEvents())
            (event.get().name() == "SpawnItem" ? s.waitingItems : s.subscribers) +=
                event.get().subscriberCount();
        s.objects = scene.objectCount();
        if (engine::GameObject* manager = scene.find("GameManager"))
            if (auto* pools = manager->getComponent<PoolManager>()) {
                for (int t = 1; t <= 7; ++t)
                    if (const Pool* pool = pools->GetPool(static_cast<PoolObjType>(t)))
                        s.poolSizes.push_back(pool->Size());
                itemPoolSize =
                    pools->GetPool(PoolObjType::Coin)->Size() + pools->GetPool(PoolObjType::Turbo)->Size();
            }
        samples.push_back(s);
    };
    ASSERT_EQ(runner.run(), 0);
    ASSERT_EQ(samples.size(), 24u);
    constexpr size_t roster = 6;  // the racers of data/scene.json; race i uses racer i % 6
    for (size_t i = 1; i < samples.size(); ++i) {
        if (i >= roster) {
            EXPECT_EQ(samples[i].subscribers, samples[i - roster].subscribers) << "after race " << i;
        }
        // A pool grows when a race needs more of its objects at once than any race before (a busy
        // stretch after a quick give-up, say), by a little and never back; the live objects follow
        // the pools and nothing else.
        const Sample& before = samples[i - 1];
        ASSERT_EQ(samples[i].poolSizes.size(), samples[0].poolSizes.size());
        for (size_t p = 0; p < samples[0].poolSizes.size(); ++p) {
            EXPECT_GE(samples[i].poolSizes[p], before.poolSizes[p]) << "after race " << i << ", pool " << p;
            EXPECT_LE(samples[i].poolSizes[p], samples[0].poolSizes[p] + 2)
                << "after race " << i << ", pool " << p;
        }
        if (samples[i].poolSizes == before.poolSizes) {
            EXPECT_EQ(samples[i].objects, before.objects) << "after race " << i;
        }
        EXPECT_EQ(samples[i].waitingItems, 0u) << "after race " << i << " of " << itemPoolSize << " items";
    }
    EXPECT_EQ(EventManager::totalSubscriberCount(), 0u);
    GameplayData::reset();
}

}  // namespace

// With spending on, the director buys through the screens' buttons before each race: the cheapest
// next upgrade of the racer it will race, then the next racer still to buy. Saved progress keeps what
// was bought, and the levels a racer has reach its race's tuning in StartRace.
TEST(HeadlessRace, SpendingBuysThroughTheShopAndTheLevelsReachTheRace) {
    engine::TemporaryFolder folder("slipstream-spend");
    {
        engine::KeyValueStore seeded;
        ASSERT_TRUE(seeded.open((folder.path() / "progress.db").string()));
        seeded.setInt("Coins", 600);
        // Racer 0 has every level it can buy, so the coins go to the next racer (500).
        for (const char* key :
             {"Player_0_SpeedLevel", "Player_0_TurboLevel", "Player_0_ComboLevel", "Player_0_HitLevel"})
            seeded.setInt(key, 5);
        ASSERT_TRUE(seeded.flush());
    }
    HeadlessOptions options = optionsFor(std::filesystem::path(SLIPSTREAM_RESOURCE_DIR) / "scene.json", 2, 3);
    options.spend = true;
    options.dataDir = folder.path();
    options.traceFile = folder.path() / "trace.jsonl";
    HeadlessRunner runner(options);
    ASSERT_EQ(runner.run(), 0);
    engine::KeyValueStore disk;
    ASSERT_TRUE(disk.open((folder.path() / "progress.db").string()));
    EXPECT_EQ(disk.getInt("Player_1", 0), 1) << "racer 1 was bought";
    EXPECT_EQ(disk.getInt("Player_0_SpeedLevel", 0), 5) << "nothing past the limit";
    EXPECT_GE(disk.getInt("Player_1_ComboLevel", 0) + disk.getInt("Player_1_HitLevel", 0), 1)
        << "before its race, racer 1 got its cheapest upgrade with the coins of race 0";
    std::ifstream trace(options.traceFile);
    std::vector<std::string> starts;
    int purchases = 0;
    for (std::string line; std::getline(trace, line);) {
        if (line.find("\"event\":\"StartRace\"") != std::string::npos) starts.push_back(line);
        if (line.find("\"event\":\"BuyPlayerWithCoins\"") != std::string::npos) ++purchases;
    }
    EXPECT_EQ(purchases, 1);
    ASSERT_EQ(starts.size(), 2u);
    // Racer 0's speed: 50 and 1.5 for each of its 5 levels.
    EXPECT_NE(starts[0].find("\"selectedPlayerInd\":0"), std::string::npos) << starts[0];
    EXPECT_NE(starts[0].find("\"speedPlayer\":57.5"), std::string::npos) << starts[0];
    EXPECT_NE(starts[1].find("\"selectedPlayerInd\":1"), std::string::npos) << starts[1];
    GameplayData::reset();
}

// The shipped spawner (data/spawn.json) on the shipped templates and pools, with the racer driving
// down the road: every ramp is laid with its run-up coins, which stay exactly where they were laid
// until they are released, while the traffic's coins drive on.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "ShippedTrackFixture.h"
#include "content/SpawnSettings.h"
#include "game/racers/Player.h"
#include "game/racers/PlayerFactory.h"
#include "game/track/SpawnManager.h"
#include "support/RoadDriver.h"

namespace {

using shipped_track::ShippedTrackFixture;
using testing_support::RoadDriver;

class ShippedSpawnerTest : public ShippedTrackFixture {};

TEST_F(ShippedSpawnerTest, RampCoinsStayOnTheRunUpOfTheirRampWhileTrafficCoinsDrive) {
    Player& player = PlayerFactory::createPlayer(*scene, "Racer", GameCategory::Vehicle, settings.playerBody,
                                                 settings.player, {0.0f, 0.0f, 0.0f});
    player.forceChangeLane(Lane::Middle());
    player.updateCurrentLane();
    player.gameObject().addComponent<RoadDriver>().speed = 50.0f;
    GameplayData::Player = &player;
    auto& spawner = scene->createObject("Spawner").addComponent<SpawnManager>();
    const auto refused = content::SpawnSettings::loadInto(shipped_track::dataFile("spawn.json"), spawner);
    ASSERT_FALSE(refused.has_value()) << *refused;
    std::vector<float> times{300.0f};
    startRace(&player, &times);

    std::map<const PoolObj*, float> laidAt;  // ramp coins on the road and the z they were laid at
    int rampCoinsLaid = 0, movedCoins = 0;
    std::map<const PoolObj*, float> coinsAt;
    std::set<std::pair<const PoolObj*, float>> ramps;  // each ramp laid, by copy and place
    for (int step = 0; step < 60 * 50; ++step) {
        frame(0.02);
        std::map<const PoolObj*, float> stillLaid, coinsNow;
        for (PoolObj* placed : spawner.SpawnedObjs()) {
            const float z = zOf(placed);
            if (placed->Type() == PoolObjType::RampCoin) {
                const auto known = laidAt.find(placed);
                if (known == laidAt.end()) {
                    ++rampCoinsLaid;
                    stillLaid[placed] = z;
                } else {
                    ASSERT_FLOAT_EQ(z, known->second) << placed->Obj()->name() << " left its ramp";
                    stillLaid[placed] = known->second;
                }
            } else if (placed->Type() == PoolObjType::Coin) {
                const auto known = coinsAt.find(placed);
                if (known != coinsAt.end() && z > known->second) ++movedCoins;
                coinsNow[placed] = z;
            } else if (placed->Type() == PoolObjType::Ramp) {
                ramps.insert({placed, z});
            }
        }
        laidAt = std::move(stillLaid);
        coinsAt = std::move(coinsNow);
    }
    EXPECT_GE(ramps.size(), 2u) << "ramps in a minute of racing";
    EXPECT_GE(rampCoinsLaid, static_cast<int>(ramps.size())) << "each ramp has its run-up coins";
    EXPECT_GT(movedCoins, 0) << "the traffic's coins drive with it";
    EventManager::OnEndRace();
}

}  // namespace

// Coins, ramp coins and turbo items from the shipped templates and pools: a parked copy listens to
// nothing, a ramp's coins stay on its run-up while the traffic's coins drive, and a copy placed
// again starts at rest and waits for its own SpawnItem.
#include <gtest/gtest.h>

#include "ShippedTrackFixture.h"
#include "game/track/ItemKinematics.h"
#include "game/track/Pool.h"

namespace {

using shipped_track::ShippedTrackFixture;

class ShippedItemsTest : public ShippedTrackFixture {};

TEST_F(ShippedItemsTest, ParkedCopiesDoNotListenForSpawnItem) {
    ASSERT_GT(pools->GetPool(PoolObjType::Coin)->Size(), 0);
    ASSERT_GT(pools->GetPool(PoolObjType::Turbo)->Size(), 0);
    EXPECT_EQ(EventManager::SpawnItem.subscriberCount(), 0u);
}

TEST_F(ShippedItemsTest, RampCoinsStayOnTheirRunUpWhileTrafficCoinsDrive) {
    PoolObj* ramp = place(PoolObjType::Ramp, {0, 0, 100});
    PoolObj* rampCoin = place(PoolObjType::RampCoin, {0, 0, 90});
    ASSERT_NE(ramp, nullptr);
    ASSERT_NE(rampCoin, nullptr);
    PoolObj* coin = place(PoolObjType::Coin, {3.5f, 0, 60});  // its SpawnItem comes after the ramp coin
    ASSERT_NE(coin, nullptr);
    frames(60, 1.0 / 60.0);
    EXPECT_FLOAT_EQ(zOf(rampCoin), 90.0f) << "the ramp coin left its ramp";
    EXPECT_NEAR(zOf(coin), 75.0f, 1e-3f) << "one second at traffic speed";

    // Every ramp coin of the pool, placed after a first race's coins ran, still lies still.
    release(coin);
    release(rampCoin);
    std::vector<PoolObj*> run;
    for (int i = 0; i < pools->GetPool(PoolObjType::RampCoin)->Size(); ++i)
        run.push_back(place(PoolObjType::RampCoin, {0, 0, 80.0f - 3.0f * static_cast<float>(i)}));
    place(PoolObjType::Coin, {-3.5f, 0, 60});
    frames(30, 1.0 / 60.0);
    for (size_t i = 0; i < run.size(); ++i) {
        ASSERT_NE(run[i], nullptr);
        EXPECT_FLOAT_EQ(zOf(run[i]), 80.0f - 3.0f * static_cast<float>(i)) << run[i]->Obj()->name();
    }
}

TEST_F(ShippedItemsTest, ACopyPlacedAgainStartsAtRestAndWaitsForItsOwnSpawnItem) {
    for (PoolObjType type : {PoolObjType::Coin, PoolObjType::Turbo}) {
        SCOPED_TRACE(static_cast<int>(type));
        PoolObj* item = place(type, {0, 0, 50});
        ASSERT_NE(item, nullptr);
        frames(30, 1.0 / 60.0);
        ASSERT_GT(zOf(item), 50.0f);
        release(item);

        // The same copy back on the road (the pool lent it out again), before its SpawnItem.
        EventManager::OnSpawnFreeObj(item);
        item->Obj()->transform().setPosition({0, 0, 40});
        const auto* motion = item->Obj()->getComponent<ItemKinematics>();
        ASSERT_NE(motion, nullptr);
        EXPECT_FALSE(motion->running);
        EXPECT_FLOAT_EQ(motion->speed, 0.0f);
        frames(30, 1.0 / 60.0);
        EXPECT_FLOAT_EQ(zOf(item), 40.0f) << "moved before its own SpawnItem";
        EventManager::OnSpawnItem();
        frames(60, 1.0 / 60.0);
        EXPECT_NEAR(zOf(item), 55.0f, 1e-3f);
    }
}

}  // namespace

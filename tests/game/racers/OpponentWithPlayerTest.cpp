// The traffic against the player's real racer: its own force model drives it into an opponent
// from behind, through one during a turbo, and into the path of a shot.
#include <gtest/gtest.h>

#include "game/racers/OpponentFixture.h"

namespace traffic_test {
namespace {

// Puts the real racer at the origin with an opponent or a shot ahead of it on z and lets physics
// bring the two together. Each test steps until the recorder holds the first event it waits for,
// then steps on to check that the contact had its lasting effect and was not reported again or
// followed by a wreck it should not cause.
class OpponentWithPlayerTest : public TrafficFixture {};

TEST_F(OpponentWithPlayerTest, ThePlayerRearEndingAnOpponentPushesItOnAndIsHitHeadOn) {
    Opponent& o = spawn(Lane::Middle(), 60.0f);
    Player& racer = startRealPlayer({0.0f, 0.0f, 0.0f});
    // Fatal on failure, because hits[0] is read next and an empty list has no such element.
    ASSERT_TRUE(stepUntil([&] { return !recorder->hits.empty(); }, 300)) << "the racer never caught up";
    EXPECT_TRUE(recorder->hits[0].backHit);
    EXPECT_TRUE(recorder->explosions.empty());
    ASSERT_FALSE(recorder->playerHits.empty());
    EXPECT_TRUE(recorder->playerHits[0]) << "for the player it was head-on";
    step(60);
    EXPECT_TRUE(racer.running);
    EXPECT_TRUE(o.running);
    EXPECT_TRUE(recorder->explosions.empty()) << "the player was knocked a lane aside, not stuck";
}

TEST_F(OpponentWithPlayerTest, DuringATurboThePlayerBlowsOpponentsAway) {
    GameplayData::IsTurboEnabled = true;
    Opponent& o = spawn(Lane::Middle(), 40.0f);
    Player& racer = startRealPlayer({0.0f, 0.0f, 0.0f});
    ASSERT_TRUE(stepUntil([&] { return !recorder->explosions.empty(); }, 300));
    EXPECT_TRUE(recorder->explosions[0].otherIsPlayer);
    EXPECT_TRUE(recorder->playerHits.empty()) << "a turbo racer takes no hit";
    step(30);
    EXPECT_TRUE(o.Wrecked());
    // The two began 40 apart, so this holds once the racer has closed part of that gap or passed
    // the wreck.
    EXPECT_GT(racer.transform().position().z, z(o) - 40.0f);
    // The 30 further steps must not add a second explosion for the same wreck.
    EXPECT_EQ(recorder->explosions.size(), 1u);
}

TEST_F(OpponentWithPlayerTest, AShotHitsTheRealRacerOnce) {
    Player& racer = startRealPlayer({0.0f, 0.0f, 0.0f});
    engine::GameObject& shotObject = OpponentFactory::createShot(*scene, settings, "Shot_1");
    shotObject.transform().setPosition({0.0f, 0.6f, 40.0f});
    shotObject.setActive(true);
    ASSERT_TRUE(stepUntil([&] { return !recorder->shotHits.empty(); }, 200));
    step(50);
    EXPECT_EQ(recorder->shotHits.size(), 1u);
    ASSERT_EQ(recorder->playerHits.size(), 1u) << "the racer reacts to the shot as a head-on hit";
    EXPECT_TRUE(recorder->playerHits[0]);
    EXPECT_FALSE(shotObject.activeSelf());
    EXPECT_TRUE(racer.running);
}

}  // namespace
}  // namespace traffic_test

// The shot on real bodies: its speed, its flight toward the player, one ShotHitPlayer when it
// meets the player's racer, nothing for other bodies, and switching off after its lifetime.
#include <gtest/gtest.h>

#include "game/racers/OpponentFixture.h"

namespace traffic_test {
namespace {

class ShotTest : public TrafficFixture {
protected:
    // The shot is placed before it is switched on, so its flight begins at the given point.
    Shot& fire(const glm::vec3& at) {
        engine::GameObject& object = OpponentFactory::createShot(*scene, settings, "Shot_1");
        object.transform().setPosition(at);
        object.setActive(true);
        Shot* shot = object.getComponent<Shot>();
        // ASSERT macros work only in functions that return void, so a missing component is
        // reported by throwing.
        if (shot == nullptr) throw std::logic_error("no Shot");
        return *shot;
    }
};

// The speed is drawn anew for each shot, so twenty are fired to try the range. speed.z is positive
// although the shot flies toward smaller z: at a speed of 20 it would go from 50 to 40 in half a
// second.
TEST_F(ShotTest, FliesTowardThePlayerAtASpeedDrawnFromItsRange) {
    for (int i = 0; i < 20; ++i) {
        Shot& shot = fire({0.0f, 0.8f, 50.0f});
        EXPECT_GE(shot.speed.z, settings.shotSpeedMin);
        EXPECT_LE(shot.speed.z, settings.shotSpeedMax);
        EXPECT_EQ(shot.speed.x, 0.0f);
        const float speed = shot.speed.z;
        step(25);  // half a second
        EXPECT_NEAR(shot.transform().position().z, 50.0f - speed * 0.5f, 1e-3f);
        // Keeps the earlier shots from flying on beside the next one.
        shot.gameObject().setActive(false);
    }
}

TEST_F(ShotTest, HittingThePlayerRaisesShotHitPlayerOnceAndSwitchesItOff) {
    engine::GameObject& racer = player({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 30.0f});
    Shot& shot = fire({0.0f, 0.8f, 30.0f});
    // Runs well past the meeting, so a second report would show in the count below.
    step(100);
    ASSERT_EQ(recorder->shotHits.size(), 1u);
    EXPECT_EQ(recorder->shotHits[0], &shot.gameObject());
    EXPECT_FALSE(shot.gameObject().activeSelf());
    EXPECT_GT(racer.transform().position().z, 0.0f);
}

// The shot starts 15 ahead of the opponent and must end more than 2 behind it, with no hit or
// explosion recorded.
TEST_F(ShotTest, OnlyThePlayersRacerCanEnterAShot) {
    Opponent& o = spawn(Lane::Middle(), 10.0f);
    Shot& shot = fire({0.0f, 0.8f, 25.0f});
    step(60);
    EXPECT_TRUE(recorder->shotHits.empty());
    EXPECT_LT(shot.transform().position().z, z(o) - 2.0f) << "it flew through the opponent";
    EXPECT_TRUE(recorder->explosions.empty());
}

// Looks 0.1 s before the end of the lifetime and 0.1 s after it. There is no player to hit, so
// only the lifetime can switch the shot off.
TEST_F(ShotTest, AMissedShotSwitchesOffAfterItsLifetime) {
    Shot& shot = fire({0.0f, 0.8f, 30.0f});
    runFor(settings.shotLifetime - 0.1, 0.02);
    EXPECT_TRUE(shot.gameObject().activeSelf());
    runFor(0.2, 0.02);
    EXPECT_FALSE(shot.gameObject().activeSelf());
    EXPECT_TRUE(recorder->shotHits.empty());
}

TEST_F(ShotTest, APausedRaceHoldsTheShot) {
    Shot& shot = fire({0.0f, 0.8f, 30.0f});
    GameplayData::GameplayState = RaceState::Pause;
    // A flight time still at 0 after 50 steps shows that a pause does not use up the lifetime
    // either.
    step(50);
    EXPECT_NEAR(shot.transform().position().z, 30.0f, 1e-4f);
    EXPECT_FLOAT_EQ(shot.FlightTime(), 0.0f);
}

}  // namespace
}  // namespace traffic_test

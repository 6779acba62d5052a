// Opponents meeting other bodies for real: side blows that slide them a lane over, blows from
// behind that push them on, and the explosions: during turbo or immunity, when a blow would
// push them off the road, and when they stay stuck against a body.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "game/racers/OpponentFixture.h"

namespace traffic_test {
namespace {

// One side blow: where the opponent drives, where the player comes from, which powers are on, and
// either an explosion or the lane the opponent ends up in.
struct SideCase {
    const char* name;
    Lane* lane;
    float from;  // side the player comes from: -1 left, +1 right
    bool turbo, immune;
    bool explodes;
    // Null in the cases that explode, where the test returns before reading it.
    Lane* slidesTo;  // when it does not explode
};

// GoogleTest finds this by the argument's type and prints the case name in failures instead of the
// raw bytes of the struct.
void PrintTo(const SideCase& c, std::ostream* out) {
    *out << c.name;
}

class OpponentSideHitTest : public TrafficFixture, public ::testing::WithParamInterface<SideCase> {};

TEST_P(OpponentSideHitTest, ASideBlowSlidesItOverOrBlowsItUp) {
    const SideCase& c = GetParam();
    // Both flags are written for each case before the opponent exists, so they hold for the whole
    // run.
    GameplayData::IsTurboEnabled = c.turbo;
    GameplayData::IsImmuneEnabled = c.immune;
    Opponent& o = spawn(c.lane, 20.0f);
    // At 0.02 s a step this is 1.2 s, enough for forward traffic to reach 15 from a standstill.
    step(60);  // up to speed
    // The player comes in from the side, level with the opponent and at its speed.
    const float gap = 3.0f;
    // From the left, with from at -1, the player starts 3 units to the left and moves right at 6.
    // Its forward speed of 15 matches the opponent's, so the two close in sideways only and the
    // contact is a clean side blow.
    engine::GameObject& racer =
        player({c.lane->Pos() + c.from * gap, 0.0f, z(o)}, {-c.from * 6.0f, 0.0f, 15.0f});
    // Either outcome ends the wait, so a wrong one fails in the checks below and not as a timeout.
    // Closing 3 units at 6 per second takes at most half a second of the 2 seconds allowed.
    ASSERT_TRUE(stepUntil([&] { return !recorder->hits.empty() || !recorder->explosions.empty(); }, 100))
        << "never touched";
    // The player steers back into its lane after the knock.
    driverOf(racer).velocity = {c.from * 6.0f, 0.0f, 15.0f};
    step(5);
    driverOf(racer).velocity = {0.0f, 0.0f, 15.0f};

    if (c.explodes) {
        ASSERT_EQ(recorder->explosions.size(), 1u);
        EXPECT_TRUE(recorder->explosions[0].otherIsPlayer);
        EXPECT_EQ(recorder->explosions[0].opponent, &o.transform());
        EXPECT_TRUE(recorder->hits.empty()) << "an opponent that blows up takes no hit";
        EXPECT_TRUE(o.Wrecked());
        EXPECT_FALSE(o.running);
        EXPECT_FALSE(o.myCollider->enabled()) << "the player drives through the wreck";
        EXPECT_GT(body(o).velocity().z, 40.0f) << "thrown forward";
        EXPECT_GT(body(o).velocity().y, 0.5f) << "and up";
        // Another second of driving, in which the wreck must not report itself again.
        step(50);
        EXPECT_EQ(recorder->explosions.size(), 1u) << "a wreck blows up once";
        return;
    }
    ASSERT_EQ(recorder->hits.size(), 1u);
    EXPECT_FALSE(recorder->hits[0].backHit);
    EXPECT_TRUE(recorder->explosions.empty());
    // The knock starts a lane change that takes time, so the lane is read only once the change has
    // ended.
    ASSERT_TRUE(stepUntil([&] { return !o.IsChangingLane(); }, 200));
    EXPECT_EQ(o.CurrentLane(), c.slidesTo);
    // Two more seconds show that the opponent settles in the new lane and that no late explosion
    // follows from the contact.
    step(100);
    EXPECT_TRUE(recorder->explosions.empty());
    EXPECT_NEAR(x(o), c.slidesTo->Pos(), 0.2f);
    EXPECT_TRUE(o.running);
}

// The opponent slides away from the blow: hit from the left it goes right. In an outer lane a blow
// toward the edge leaves no lane to go to, so it explodes. Turbo and immunity explode it even in
// the middle, where both neighbours exist.
INSTANTIATE_TEST_SUITE_P(
    Traffic, OpponentSideHitTest,
    ::testing::Values(
        SideCase{"MiddleFromTheLeftSlidesRight", Lane::Middle(), -1.0f, false, false, false,
                 Lane::MiddleRight()},
        SideCase{"MiddleFromTheRightSlidesLeft", Lane::Middle(), 1.0f, false, false, false,
                 Lane::MiddleLeft()},
        SideCase{"LeftLaneFromTheLeftSlidesRight", Lane::Left(), -1.0f, false, false, false,
                 Lane::MiddleLeft()},
        SideCase{"LeftLaneFromTheRightWouldLeaveTheRoad", Lane::Left(), 1.0f, false, false, true, nullptr},
        SideCase{"RightLaneFromTheLeftWouldLeaveTheRoad", Lane::Right(), -1.0f, false, false, true, nullptr},
        SideCase{"RightLaneFromTheRightSlidesLeft", Lane::Right(), 1.0f, false, false, false,
                 Lane::MiddleRight()},
        SideCase{"DuringTurbo", Lane::Middle(), -1.0f, true, false, true, nullptr},
        SideCase{"DuringImmunity", Lane::Middle(), 1.0f, false, true, true, nullptr}),
    [](const auto& param) { return std::string(param.param.name); });

class OpponentContactTest : public TrafficFixture {};

TEST_F(OpponentContactTest, ABlowFromBehindPushesItOn) {
    Opponent& o = spawn(Lane::Middle(), 20.0f);
    step(60);
    const float before = body(o).velocity().z;
    // Six units behind and about 15 faster, in the same lane, so the contact is from straight
    // behind.
    engine::GameObject& racer = player({0.0f, 0.0f, z(o) - 6.0f}, {0.0f, 0.0f, 30.0f});
    ASSERT_TRUE(stepUntil([&] { return !recorder->hits.empty(); }, 100));
    // Slower than the opponent, so the bodies part and the contact does not last long enough to
    // count as stuck.
    driverOf(racer).velocity = {0.0f, 0.0f, 10.0f};  // the player brakes off
    EXPECT_TRUE(recorder->hits[0].backHit);
    EXPECT_GT(body(o).velocity().z, before + 2.0f) << "the player's push of 3000 on a body of 1000";
    step(20);
    EXPECT_TRUE(recorder->explosions.empty());
    EXPECT_EQ(o.CurrentLane(), Lane::Middle());
}

TEST_F(OpponentContactTest, StaticLightTrafficBlowsUpAtAnyContact) {
    startRace(::GameDirection::Static);
    // Set before the spawn, so the opponent is in light static traffic from its first step.
    GameplayData::GameStaticType = ::GameStaticType::Light;
    Opponent& o = spawn(Lane::Middle(), 20.0f);
    player({0.0f, 0.0f, 10.0f}, {0.0f, 0.0f, 20.0f});
    ASSERT_TRUE(stepUntil([&] { return !recorder->explosions.empty(); }, 100));
    // The same blow from behind in moving traffic counts as a hit and leaves the opponent driving;
    // here it goes straight to an explosion.
    EXPECT_TRUE(recorder->hits.empty());
    EXPECT_TRUE(o.Wrecked());
}

// The same long contact with two kinds of pusher; the explosion has to report whether the other
// body was the player.
struct StuckCase {
    const char* name;
    const char* pusherLayer;
    bool otherIsPlayer;
};

void PrintTo(const StuckCase& c, std::ostream* out) {
    *out << c.name;
}

class OpponentStuckTest : public TrafficFixture, public ::testing::WithParamInterface<StuckCase> {};

TEST_P(OpponentStuckTest, StuckAgainstABodyForASecondItBlowsUp) {
    const StuckCase& c = GetParam();
    Opponent& o = spawn(Lane::Middle(), 20.0f);
    step(60);
    // The pusher keeps driving into the opponent's back, so the contact never ends.
    engine::GameObject& pusher =
        racerBody("Pusher", c.pusherLayer, {0.0f, 0.0f, z(o) - 5.0f}, {0.0f, 0.0f, 22.0f});
    // Only the pusher in the player's layer becomes the race's player; the other stays a plain
    // body in the opponents' layer.
    if (std::string(c.pusherLayer) == "Player") GameplayData::Player = &pusher.addComponent<Player>();
    ASSERT_TRUE(stepUntil([&] { return !recorder->hits.empty(); }, 100));
    // The second is counted from the first touch, not from the spawn or from when the pusher set
    // off.
    const float touched = recorder->hits[0].time;
    ASSERT_TRUE(stepUntil([&] { return !recorder->explosions.empty(); }, 200));
    const float after = recorder->explosions[0].time - touched;
    EXPECT_GT(after, 1.0f);
    // The explosion falls on a physics step, so it comes a little after the full second. A tenth
    // is five steps of 0.02 s.
    EXPECT_LT(after, 1.1f);
    EXPECT_EQ(recorder->explosions[0].otherIsPlayer, c.otherIsPlayer);
    EXPECT_EQ(recorder->hits.size(), 1u) << "one contact, held";
    step(30);
    EXPECT_EQ(recorder->explosions.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Traffic, OpponentStuckTest,
                         ::testing::Values(StuckCase{"PushedByThePlayer", "Player", true},
                                           StuckCase{"PushedByAnotherOpponent", "Opponent", false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(OpponentContactTest, ARepeatedContactWithTheSameBodyWithinATenthCountsOnce) {
    Opponent& o = spawn(Lane::Middle(), 20.0f);
    step(60);
    engine::GameObject& racer = player({0.0f, 0.0f, z(o) - 6.0f}, {0.0f, 0.0f, 30.0f});
    ASSERT_TRUE(stepUntil([&] { return !recorder->hits.empty(); }, 100));
    // The same object again at once: the contact report is ignored.
    engine::Collision again;
    // The collision only refers to this point through a span, so the point has to live as long as
    // the collision is used.
    engine::ContactPoint point;
    // A normal along the direction of travel, as in a blow from behind, so the repeated report
    // would count as a hit if it were not for the repeat window.
    point.normal = {0.0f, 0.0f, 1.0f};
    again.gameObject = &racer;
    again.contacts = std::span<const engine::ContactPoint>(&point, 1);
    // Handed over directly, with no step in between, so the time since the real hit is well inside
    // the window.
    o.onCollisionEnter(again);
    EXPECT_EQ(recorder->hits.size(), 1u);
    // Longer than the tenth of a second in which the same body is ignored.
    runFor(0.15, 0.02);
    driverOf(racer).velocity = {0.0f, 0.0f, 0.0f};
    o.onCollisionEnter(again);
    EXPECT_EQ(recorder->hits.size(), 2u) << "counted again after the repeat window";
}

TEST_F(OpponentContactTest, ARampOrAnUnnamedBodyNeverCountsAsAHit) {
    Opponent& o = spawn(Lane::Middle(), 20.0f);
    engine::Collision touch;
    engine::ContactPoint point;
    // A sideways normal on a moving opponent in the middle lane: from a racer this would be an
    // ordinary side hit, so only the kind of body can keep it from counting.
    point.normal = {1.0f, 0.0f, 0.0f};
    touch.contacts = std::span<const engine::ContactPoint>(&point, 1);
    engine::GameObject& rampObject = ramp(Lane::Middle(), 40.0f);
    engine::GameObject& plain = scene->createObject("Plain");
    // Both bodies touch one after the other. They are different objects, so the repeat window for
    // the same body does not explain the second one being ignored.
    for (engine::GameObject* other : {&rampObject, &plain}) {
        touch.gameObject = other;
        o.onCollisionEnter(touch);
    }
    EXPECT_TRUE(recorder->hits.empty());
    EXPECT_TRUE(recorder->explosions.empty());
}

}  // namespace
}  // namespace traffic_test

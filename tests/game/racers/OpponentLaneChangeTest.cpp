// Opponents changing lane on real bodies: dodging slow traffic and ramps found by their probes,
// the indicator that blinks on the side of the move before it starts, and the random orders
// of the lane manager, which one opponent in range takes.
#include <gtest/gtest.h>

#include "game/racers/OpponentFixture.h"

namespace traffic_test {
namespace {

// Runs the opponents' own lane change logic on the test road and follows it through
// randomLaneState: None while nothing is planned, Preparing while the indicator blinks, Moving
// while the car crosses, then None again. A change starts from a danger placed ahead, from a
// direct startRandomLane, or from an order event. Danger cases need at least one step before the
// state is read, because the probe acts during a step; orders are answered within the raise
// itself.
class OpponentLaneChangeTest : public TrafficFixture {
protected:
    // Steps through a planned change, noting the indicator each step until the opponent moves.
    struct Watch {
        // A step counts as lit or dark only if the opponent is still preparing after it. Toggles
        // count from dark, so a lamp already lit at the first counted step adds one.
        int litSteps = 0, darkSteps = 0, toggles = 0;
        Opponent::Indicator side = Opponent::Indicator::None;
        bool sideChanged = false;
        float xBefore = 0.0f;
        bool movedEarly = false;
    };
    // Call it once the opponent is Preparing; in any other state the loop is skipped and the
    // result holds just the starting x, with side None and zero counts.
    Watch watchPreparation(Opponent& o) {
        Watch w;
        w.xBefore = x(o);
        bool lastLit = false;
        while (o.randomLaneState == Opponent::RandomLaneState::Preparing) {
            step();
            // The step that ends the preparation is left out, since its lamp and position already
            // belong to the move.
            if (o.randomLaneState != Opponent::RandomLaneState::Preparing) break;
            if (o.FlashingIndicator() != Opponent::Indicator::None) {
                // Only two different lit sides count as a change; a step that reports None neither
                // clears the remembered side nor sets the flag.
                if (w.side != Opponent::Indicator::None && w.side != o.FlashingIndicator())
                    w.sideChanged = true;
                w.side = o.FlashingIndicator();
            }
            const bool lit = o.IndicatorLit();
            if (lit != lastLit) ++w.toggles;
            lastLit = lit;
            (lit ? w.litSteps : w.darkSteps) += 1;
            // Measured from the starting x and not from the previous step, so a slow drift adds up
            // and is caught too.
            if (std::fabs(x(o) - w.xBefore) > 0.05f) w.movedEarly = true;
        }
        return w;
    }
};

TEST_F(OpponentLaneChangeTest, DodgesASlowOpponentAheadAfterBlinkingOnTheSideItMovesTo) {
    // A neighbour on the left leaves the right as the only way out, whatever the coin says.
    Opponent& neighbour = spawn(Lane::MiddleLeft(), 0.0f);
    // At 37 the mover has room to blink first. The ramp test below puts its danger at 25, where
    // the opponent skips the preparation.
    Opponent& slow = spawn(Lane::Middle(), 37.0f, Opponent::OpponentBehaviour::Slow);
    step();  // the spawner places one object per step: these are on the road already
    Opponent& mover = spawn(Lane::Middle(), 0.0f);
    step();
    ASSERT_EQ(mover.randomLaneState, Opponent::RandomLaneState::Preparing)
        << "a slow opponent 35 ahead is a danger";
    // The target lane is fixed as soon as the preparation starts, which is what lets the indicator
    // show the right side from the beginning.
    EXPECT_EQ(mover.nextRandomLane, Lane::MiddleRight());
    EXPECT_EQ(neighbour.randomLaneState, Opponent::RandomLaneState::None);

    const Watch w = watchPreparation(mover);
    EXPECT_EQ(w.side, Opponent::Indicator::Right);
    EXPECT_FALSE(w.sideChanged);
    EXPECT_FALSE(w.movedEarly) << "the opponent moves only once the indicator has blinked";
    EXPECT_GT(w.litSteps, 0);
    EXPECT_GT(w.darkSteps, 0);
    EXPECT_FALSE(mover.lightIndicatorLeft->activeSelf());

    // 200 steps of 0.02 s give the move 4 s. The wait checks before it steps, so it ends on the
    // first step that finds the change over.
    ASSERT_TRUE(stepUntil([&] { return mover.randomLaneState == Opponent::RandomLaneState::None; }, 200));
    EXPECT_EQ(mover.CurrentLane(), Lane::MiddleRight());
    EXPECT_NEAR(x(mover), Lane::MiddleRight()->Pos(), 0.2f);
    EXPECT_EQ(mover.FlashingIndicator(), Opponent::Indicator::None);
    EXPECT_FALSE(mover.lightIndicatorRight->activeSelf()) << "the lamp goes off when the change is over";
    EXPECT_LT(z(mover), z(slow)) << "it never reached the slow one";
    EXPECT_TRUE(recorder->explosions.empty());
}

// The change is started directly, with an empty road ahead, so nothing but the blink timing
// decides the result.
TEST_F(OpponentLaneChangeTest, TheIndicatorTogglesEveryQuarterSecond) {
    Opponent& o = spawn(Lane::Middle(), 0.0f);
    o.startRandomLane(Lane::MiddleLeft(), false);
    step();
    ASSERT_EQ(o.FlashingIndicator(), Opponent::Indicator::Left);
    EXPECT_TRUE(o.IndicatorLit()) << "lit at once";
    // The lamp is lit before the watch starts, which counts as the first toggle. With 0.02 s
    // steps, more than 0.25 s means 0.26 s, so further toggles fall near 0.26, 0.52, 0.78 and 1.04
    // s: five in all before 1.2 s. The lower bound leaves room for one to slip past the end.
    const Watch w = watchPreparation(o);
    // 1.2 s of preparation at one toggle per 0.25 s (the first toggle after more than 0.25 s).
    EXPECT_GE(w.toggles, 4);
    EXPECT_LE(w.toggles, 5);
    EXPECT_EQ(w.side, Opponent::Indicator::Left);
}

// The ramp's box is 6 long and centred at 25, so its near face is 22 from the opponent's origin.
// Both neighbouring lanes are free, so either one is a correct way out.
TEST_F(OpponentLaneChangeTest, ARampNearerThanThirtyMakesItMoveAtOnce) {
    Opponent& o = spawn(Lane::MiddleRight(), 0.0f);
    ramp(Lane::MiddleRight(), 25.0f);
    step();
    EXPECT_EQ(o.randomLaneState, Opponent::RandomLaneState::Moving);
    EXPECT_TRUE(o.IsChangingLane());
    ASSERT_TRUE(stepUntil([&] { return o.randomLaneState == Opponent::RandomLaneState::None; }, 200));
    EXPECT_TRUE(o.CurrentLane() == Lane::Middle() || o.CurrentLane() == Lane::Right());
    EXPECT_TRUE(recorder->explosions.empty());
}

TEST_F(OpponentLaneChangeTest, ANormalOpponentAheadIsNoDanger) {
    Opponent& o = spawn(Lane::Middle(), 0.0f);
    spawn(Lane::Middle(), 20.0f);
    step(20);
    EXPECT_EQ(o.randomLaneState, Opponent::RandomLaneState::None);
    // dangerAhead() gives -1 when nothing ahead calls for a dodge, even though a car is only 20
    // away.
    EXPECT_FLOAT_EQ(o.dangerAhead(), -1.0f);
}

TEST_F(OpponentLaneChangeTest, ASlowCarOrARampBehindANormalCarIsNoDanger) {
    // The probe acts on the nearest thing ahead only: a normal car hides what lies behind it.
    spawn(Lane::Middle(), 15.0f);
    spawn(Lane::Middle(), 30.0f, Opponent::OpponentBehaviour::Slow);
    spawn(Lane::MiddleRight(), 15.0f);
    ramp(Lane::MiddleRight(), 30.0f);
    // Puts the obstacles on the road before the two cars that must probe them are spawned.
    step();
    Opponent& behindSlow = spawn(Lane::Middle(), 0.0f);
    Opponent& behindRamp = spawn(Lane::MiddleRight(), 0.0f);
    step();  // the normal cars get ready to dodge too, but blink for a while before they move
    for (Opponent* o : {&behindSlow, &behindRamp}) {
        EXPECT_FLOAT_EQ(o->dangerAhead(), -1.0f);
        EXPECT_EQ(o->randomLaneState, Opponent::RandomLaneState::None);
    }
}

TEST_F(OpponentLaneChangeTest, BoxedInItGivesUp) {
    spawn(Lane::MiddleLeft(), 0.0f);
    spawn(Lane::MiddleRight(), 0.0f);
    spawn(Lane::Middle(), 35.0f, Opponent::OpponentBehaviour::Slow);
    step();
    Opponent& o = spawn(Lane::Middle(), 0.0f);
    // Checked after each step, because a plan that was started and dropped again would not show in
    // a single check at the end.
    for (int i = 0; i < 20; ++i) {
        step();
        ASSERT_EQ(o.randomLaneState, Opponent::RandomLaneState::None);
    }
}

// onNextLane returns the lane it was given when there is none further left. The 100 steps last 2
// s, longer than a whole preparation, so a late blink or move would still show.
TEST_F(OpponentLaneChangeTest, AtTheLeftEdgeAskingForTheLeftGivesTheSameLaneAndItStays) {
    Opponent& o = spawn(Lane::Left(), 0.0f);
    o.startRandomLane(o.onNextLane(o.CurrentLane(), InputAction::Left), true);
    EXPECT_EQ(o.nextRandomLane, Lane::Left());
    step(100);
    EXPECT_EQ(o.CurrentLane(), Lane::Left());
    EXPECT_NEAR(x(o), Lane::Left()->Pos(), 0.01f);
    EXPECT_EQ(o.FlashingIndicator(), Opponent::Indicator::None) << "nothing to show for the same lane";
}

TEST_F(OpponentLaneChangeTest, BackwardTrafficDodgesDangerAheadTowardMinusZ) {
    // Replaces the Forward race begun in SetUp, and must come before the spawns so that they start
    // with the backward values.
    startRace(::GameDirection::Backward);
    spawn(Lane::MiddleRight(), 40.0f);  // leaves the left as the only way out
    ramp(Lane::Middle(), 20.0f);
    step();  // on the road before the opponent that meets them is placed, as the spawner does
    // The ramp is 20 away toward minus z, nearer than thirty, so the opponent is already Moving
    // after one step with no blinking first.
    Opponent& o = spawn(Lane::Middle(), 40.0f);
    step();
    EXPECT_EQ(o.randomLaneState, Opponent::RandomLaneState::Moving);
    ASSERT_TRUE(stepUntil([&] { return o.randomLaneState == Opponent::RandomLaneState::None; }, 200));
    EXPECT_EQ(o.CurrentLane(), Lane::MiddleLeft());
}

// Random orders ---------------------------------------------------------------------------------

TEST_F(OpponentLaneChangeTest, ARandomOrderIsTakenByExactlyOneOpponentInRange) {
    // Orders are judged by the distance ahead of the registered player, so one must exist. With
    // the player at zero, an opponent's z is that distance.
    player({0.0f, 0.0f, 0.0f});
    Opponent& first = spawn(Lane::Middle(), 100.0f);
    Opponent& second = spawn(Lane::MiddleLeft(), 120.0f);
    EventManager::OnOpponentRandomChangeLane(Lane::Right());
    // Read before any step: the order is taken inside the raise, and the first taker marks it done
    // so that the second leaves it alone.
    const int taken = (first.randomLaneState != Opponent::RandomLaneState::None ? 1 : 0) +
                      (second.randomLaneState != Opponent::RandomLaneState::None ? 1 : 0);
    EXPECT_EQ(taken, 1);
    EXPECT_EQ(first.nextRandomLane, Lane::Right()) << "the first subscriber in range takes it";

    // Two lanes away in one planned change.
    const Watch w = watchPreparation(first);
    EXPECT_EQ(w.side, Opponent::Indicator::Right);
    EXPECT_FALSE(w.movedEarly);
    ASSERT_TRUE(stepUntil([&] { return first.randomLaneState == Opponent::RandomLaneState::None; }, 300));
    EXPECT_EQ(first.CurrentLane(), Lane::Right());
    EXPECT_EQ(second.CurrentLane(), Lane::MiddleLeft());
}

struct OrderCase {
    const char* name;
    float dz;       // opponent's distance ahead of the player
    Lane* lane;     // lane it drives in
    bool changing;  // a lane change already under way
    ::GameDirection direction;
    // Kept apart from plans because an order can be marked done without any lane change, as in the
    // Backward and Static cases.
    bool taken;  // sets the done flag
    bool plans;  // starts a planned change
};

// GoogleTest finds this by name and prints the case name in failures instead of the raw bytes of
// the struct.
void PrintTo(const OrderCase& c, std::ostream* out) {
    *out << c.name;
}

class RandomOrderTest : public OpponentLaneChangeTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(RandomOrderTest, WhoTakesAnOrderForTheRightLane) {
    const OrderCase& c = GetParam();
    startRace(c.direction);
    player({0.0f, 0.0f, 0.0f});
    Opponent& o = spawn(c.lane, c.dz);
    // A direct changeLane leaves randomLaneState at None, so the last check can still tell that
    // the order added no plan.
    if (c.changing) o.changeLane(Lane::MiddleLeft());
    // Built here instead of going through OnOpponentRandomChangeLane, so that Done() can be read
    // after the raise.
    OpponentRandomChangeLaneEventArgs order(Lane::Right());
    EventManager::OpponentRandomChangeLane.raise(nullptr, order);
    EXPECT_EQ(order.Done(), c.taken);
    EXPECT_EQ(o.randomLaneState != Opponent::RandomLaneState::None, c.plans);
}

// All distances are from a player at zero. 100 is taken but exactly 80 is refused, so the near
// limit is exclusive; the far limit lies between 100 and 170.
INSTANTIATE_TEST_SUITE_P(
    Traffic, RandomOrderTest,
    ::testing::Values(
        OrderCase{"InRange", 100.0f, Lane::Middle(), false, ::GameDirection::Forward, true, true},
        OrderCase{"AtTheNearEdge", 80.0f, Lane::Middle(), false, ::GameDirection::Forward, false, false},
        OrderCase{"TooNear", 50.0f, Lane::Middle(), false, ::GameDirection::Forward, false, false},
        OrderCase{"TooFar", 170.0f, Lane::Middle(), false, ::GameDirection::Forward, false, false},
        OrderCase{"Behind", -20.0f, Lane::Middle(), false, ::GameDirection::Forward, false, false},
        OrderCase{"AlreadyThere", 100.0f, Lane::Right(), false, ::GameDirection::Forward, false, false},
        OrderCase{"ChangingLane", 100.0f, Lane::Middle(), true, ::GameDirection::Forward, false, false},
        OrderCase{"BackwardConsumesWithoutMoving", 100.0f, Lane::Middle(), false, ::GameDirection::Backward,
                  true, false},
        OrderCase{"StaticConsumesWithoutMoving", 100.0f, Lane::Middle(), false, ::GameDirection::Static, true,
                  false}),
    [](const auto& param) { return std::string(param.param.name); });

// Handlers run in the order of the spawns, so the order meets the wreck, then the planning car,
// and reaches the free one only if both leave it untouched.
TEST_F(OpponentLaneChangeTest, AnOrderAlreadyTakenOrAWreckPassesTheOrderOn) {
    player({0.0f, 0.0f, 0.0f});
    Opponent& wreck = spawn(Lane::Middle(), 100.0f);
    Opponent& planning = spawn(Lane::MiddleLeft(), 100.0f);
    Opponent& free = spawn(Lane::Left(), 100.0f);
    wreck.running = false;
    planning.startRandomLane(Lane::Left(), false);
    OpponentRandomChangeLaneEventArgs order(Lane::MiddleRight());
    EventManager::OpponentRandomChangeLane.raise(nullptr, order);
    EXPECT_TRUE(order.Done());
    EXPECT_EQ(wreck.randomLaneState, Opponent::RandomLaneState::None);
    EXPECT_EQ(planning.nextRandomLane, Lane::Left()) << "the planned change and its indicator stand";
    EXPECT_EQ(free.nextRandomLane, Lane::MiddleRight());

    // Already done before the raise. The late car is in range and in another lane, so the flag
    // alone keeps it from planning.
    OpponentRandomChangeLaneEventArgs done(Lane::Middle());
    done.setDone(true);
    Opponent& late = spawn(Lane::Right(), 100.0f);
    EventManager::OpponentRandomChangeLane.raise(nullptr, done);
    EXPECT_EQ(late.randomLaneState, Opponent::RandomLaneState::None);
}

}  // namespace
}  // namespace traffic_test

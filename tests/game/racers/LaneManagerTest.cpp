// The lane manager: the neighbour table, the spawn lane draw, the player's lane requests and the
// random lane orders for the traffic with their timing rules.
#include <gtest/gtest.h>

#include <array>

#include "game/racers/RacerFixture.h"

namespace racers_test {
namespace {

TEST(LaneManagerTable, NextLaneByDirection) {
    struct Case {
        int from;
        InputAction action;
        int to;
    };
    // The outer lanes hold: left from 0 stays 0 and right from 4 stays 4. No action, or a value
    // outside the listed actions such as 7, also leaves the lane as it is.
    const Case cases[] = {
        {0, InputAction::Left, 0},           {0, InputAction::Right, 1}, {1, InputAction::Left, 0},
        {1, InputAction::Right, 2},          {2, InputAction::Left, 1},  {2, InputAction::Right, 3},
        {3, InputAction::Left, 2},           {3, InputAction::Right, 4}, {4, InputAction::Left, 3},
        {4, InputAction::Right, 4},          {2, InputAction::None, 2},  {0, InputAction::None, 0},
        {3, static_cast<InputAction>(7), 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LaneManager::nextLane(Lane::At(c.from), c.action), Lane::At(c.to))
            << "from " << c.from << " action " << static_cast<int>(c.action);
    // This lane has the position of the middle one but is not one of the five shared instances.
    // The table goes by identity, so it comes back unchanged instead of leading to lane 1.
    Lane foreign(0.0f);
    EXPECT_EQ(LaneManager::nextLane(&foreign, InputAction::Left), &foreign);
}

TEST(LaneManagerTable, ChooseLaneGivesEachLaneAboutAFifth) {
    // A fixed seed makes the counts the same on each run.
    engine::Random::seed(99);
    std::array<int, 5> counts{};
    // An even draw gives each lane about 10000 of these. The tolerance of 0.01 allows 500 either
    // way, more than five times the standard deviation of about 89.
    constexpr int draws = 50000;
    for (int i = 0; i < draws; ++i) {
        const int index = Lane::IndexOf(LaneManager::chooseLane());
        // IndexOf gives -1 for a lane that is not shared. The check has to stop the test before
        // that becomes a huge array index.
        ASSERT_GE(index, 0);
        ++counts[static_cast<size_t>(index)];
    }
    for (int n : counts)
        EXPECT_NEAR(n / static_cast<double>(draws), 0.2, 0.01);
}

// Adds a listener for the traffic orders to the racer scene and switches the orders on. The tests
// then read when the orders came from the listener's list.
class LaneManagerScene : public RacerFixture {
protected:
    // Counts the traffic orders.
    class OrderCounter : public engine::Behaviour {
    public:
        std::vector<float> times;  // race time of each order
        // Subscribed only while enabled, so the event keeps no handler of a disabled counter.
        void onEnable() override {
            EventManager::OpponentRandomChangeLane.subscribe(this, &OrderCounter::onOrder);
        }
        void onDisable() override {
            EventManager::OpponentRandomChangeLane.unsubscribe(this, &OrderCounter::onOrder);
        }
        void onOrder(void*, OpponentRandomChangeLaneEventArgs& a) {
            EXPECT_GE(Lane::IndexOf(a.NewLane()), 0);
            times.push_back(GameplayData::RaceTime);
        }
    };

    void SetUp() override {
        RacerFixture::SetUp();
        counter = &scene->createObject("Orders").addComponent<OrderCounter>();
        lanes->opponentChangeLane = true;
    }
    // Begins a race by hand, without the StartRace event. The race time and the lane timer go back
    // to zero together, so the times recorded afterwards can be compared directly with the limits
    // of a case.
    void race() {
        GameplayData::GameplayState = RaceState::Racing;
        GameplayData::RaceTime = 0.0f;
        lanes->opponentChangeLaneTime = 0.0f;
    }
    OrderCounter* counter = nullptr;
};

TEST_F(LaneManagerScene, OrdersComeBetweenMinAndMaxTime) {
    race();
    runFor(60.0);
    // Keeps the loop below from passing on an empty or nearly empty list.
    ASSERT_GE(counter->times.size(), 10u);
    float last = 0.0f;
    for (float t : counter->times) {
        EXPECT_GT(t - last, lanes->opponentChangeLaneTimeMin);
        // An order can only fall on a frame, so it may come up to one frame after the maximum; the
        // last term allows for rounding.
        EXPECT_LE(t - last, lanes->opponentChangeLaneTimeMax + 1.0f / 60.0f + 1e-4f);
        last = t;
    }
}

TEST_F(LaneManagerScene, OddsRulesDecideWhenTheOrderComes) {
    struct Case {
        float min, max;
        int odds;
        float firstAfter;  // the first order comes on the first frame after this race time
    };
    const Case cases[] = {
        {3.0f, 5.0f, 0, 5.0f},     // no chance in between: only the maximum time
        {3.0f, 5.0f, 1000, 3.0f},  // certain in between: the first frame after the minimum
        {6.0f, 4.0f, 1000, 4.0f},  // minimum at or above maximum: only the maximum counts
    };
    for (const Case& c : cases) {
        lanes->opponentChangeLaneTimeMin = c.min;
        lanes->opponentChangeLaneTimeMax = c.max;
        lanes->opponentChangeLaneOdds = c.odds;
        // Emptied before the race begins, or stepUntil would stop at once on the order of the
        // previous case.
        counter->times.clear();
        race();
        stepUntil([&] { return !counter->times.empty(); });
        // The stepping ends with the first order, so a count of one also shows that a single frame
        // does not give several.
        ASSERT_EQ(counter->times.size(), 1u);
        EXPECT_GT(counter->times[0], c.firstAfter);
        // With 3 to 5 seconds and odds of 1000 the order must come after 3.0 and no later than one
        // step past it. With a minimum of 6 and a maximum of 4 it comes just after 4, without
        // waiting for the minimum.
        EXPECT_LE(counter->times[0], c.firstAfter + static_cast<float>(step) + 1e-4f)
            << c.min << " " << c.max;
    }
}

TEST_F(LaneManagerScene, NoOrderAndNoDrawWhilePausedOrOffRace) {
    for (RaceState state : {RaceState::Pause, RaceState::Offgame}) {
        GameplayData::GameplayState = state;
        // An order would be long overdue at this race time, so only the state can be holding it
        // back.
        GameplayData::RaceTime = 100.0f;
        engine::Random::seed(7);
        steps(50);
        EXPECT_TRUE(counter->times.empty());
        // The generator was seeded before the steps. If nothing drew from it, this number equals
        // the first one after the same seed; a single draw in between would shift the sequence.
        const uint32_t next = engine::Random::nextU32();
        engine::Random::seed(7);
        EXPECT_EQ(next, engine::Random::nextU32())
            << "a number was drawn in state " << static_cast<int>(state);
    }
    // Now the race is on and an order is overdue, so the switch alone has to stop it.
    lanes->opponentChangeLane = false;
    race();
    GameplayData::RaceTime = 100.0f;
    steps(10);
    EXPECT_TRUE(counter->times.empty());
}

TEST_F(LaneManagerScene, StartRaceRestartsTheTimerAndInitializeOpponentSetsIt) {
    makePlayer();
    // A value no fresh race would have, so the zero below must come from the race start.
    lanes->opponentChangeLaneTime = 42.0f;
    startRace();
    EXPECT_EQ(lanes->opponentChangeLaneTime, 0.0f);
    // The first three values are the lane manager's: minimum, maximum and odds. It has no use for
    // the two distances in these checks; the opponents take those.
    EventManager::OnInitializeOpponent(1.5f, 2.5f, 30, 70.0f, 150.0f);
    EXPECT_EQ(lanes->opponentChangeLaneTimeMin, 1.5f);
    EXPECT_EQ(lanes->opponentChangeLaneTimeMax, 2.5f);
    EXPECT_EQ(lanes->opponentChangeLaneOdds, 30);
}

TEST_F(LaneManagerScene, AnswersQueriesAndStepsFromThePlayersTarget) {
    // Asked through the event, so a value in the result also shows that the manager is subscribed.
    // Right of the outermost lane is that same lane.
    auto next = EventManager::OnNextLane(Lane::Right(), InputAction::Right);
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(next->NewLane(), Lane::Right());
    auto spawn = EventManager::OnSpawnFreeObj(nullptr);
    ASSERT_TRUE(spawn.has_value());
    EXPECT_GE(Lane::IndexOf(spawn->LaneIni()), 0);

    makePlayer();
    startRace();
    // One step right of the target MiddleRight is Right. Counted from a lane further left, the
    // order would reach MiddleRight at most, so the check below tells the two apart.
    player->forceChangeLane(Lane::MiddleRight());  // a change under way
    EventManager::OnPlayerInputKey(InputAction::Right);
    ASSERT_EQ(recorder->laneOrders.size(), 1u);
    EXPECT_EQ(recorder->laneOrders[0], Lane::Right());  // next to the target, not to the current lane
}

}  // namespace
}  // namespace racers_test

// Orders that arrive at the wrong moment of a race: a continue or a refusal outside the save-me
// offer, a second end of race, and coin sums at the edge of the int range.
#include <gtest/gtest.h>

#include <climits>

#include "engine/storage/LogCapture.h"
#include "tests/game/race/RaceFixture.h"

namespace {

using race_test::RaceFixture;
using race_test::RaceTuning;
using State = Gameplay::State;

class GameplayGuard : public RaceFixture {
protected:
    // A race with a short first stretch, taken to the named state.
    void reach(State wanted) {
        RaceTuning s;
        s.checkpointTimes = {1.0f};
        startRace(s);
        switch (wanted) {
            case State::Racing:
                frames(5);
                break;
            case State::Pause:
                gameplay->Pause();
                break;
            case State::Offgame:
                ASSERT_TRUE(runUntilState(State::DeadEnd));
                EventManager::OnEndRace();
                break;
            default:
                ASSERT_TRUE(runUntilState(wanted, 2000));
                break;
        }
        ASSERT_EQ(state(), wanted);
    }
};

struct StrayOrder {
    const char* name;
    State at;
};

void PrintTo(const StrayOrder& order, std::ostream* os) {
    *os << order.name;
}

class StrayOrders : public GameplayGuard, public ::testing::WithParamInterface<StrayOrder> {};

// Outside Dead nothing offers a continue: a SaveMe or a DeadEnd there changes no state, runs no
// phantom race and says so in one line each.
TEST_P(StrayOrders, AreIgnoredWithOneLineEach) {
    const StrayOrder order = GetParam();
    reach(order.at);
    const float raceTime = GameplayData::RaceTime;
    const int saveMes = GameplayData::SaveMeCount;
    const int timeOuts = recorder->count("RaceTimeOut");
    LogCapture log;
    EventManager::OnSaveMe();
    EventManager::OnDeadEnd();

    EXPECT_EQ(state(), order.at);
    EXPECT_EQ(GameplayData::SaveMeCount, saveMes);
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_NE(log.lines()[0].find("SaveMe ignored"), std::string::npos) << log.lines()[0];
    EXPECT_NE(log.lines()[1].find("DeadEnd ignored"), std::string::npos) << log.lines()[1];
    if (order.at == State::Offgame) {
        frames(400);  // longer than the first stretch and the grace together
        EXPECT_EQ(state(), State::Offgame);
        EXPECT_EQ(GameplayData::RaceTime, raceTime) << "no phantom race runs";
        EXPECT_EQ(recorder->count("RaceTimeOut"), timeOuts);
        EXPECT_FALSE(GameplayData::Playing());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, StrayOrders,
                         ::testing::Values(StrayOrder{"AfterEndRace", State::Offgame},
                                           StrayOrder{"WhileRacing", State::Racing},
                                           StrayOrder{"InThePause", State::Pause},
                                           StrayOrder{"InTheGrace", State::TimeOut},
                                           StrayOrder{"OnTheScoreScreen", State::DeadEnd}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(GameplayGuard, TheDeadRacerMayContinueOrDecline) {
    reach(State::Dead);
    EventManager::OnSaveMe();
    EXPECT_EQ(state(), State::Racing);
    EXPECT_EQ(GameplayData::SaveMeCount, 1);
    ASSERT_TRUE(runUntilState(State::Dead, 2000));
    EventManager::OnDeadEnd();
    EXPECT_EQ(state(), State::DeadEnd);
}

TEST_F(GameplayGuard, ARaceEndsOnceAndBanksItsCoinsOnce) {
    Database::SaveCoins(100);
    reach(State::DeadEnd);
    for (int i = 0; i < 10; ++i)
        EventManager::OnTakeCoin(nullptr);
    const int saves = recorder->count("SaveCoins");
    EventManager::OnEndRace();
    LogCapture log;
    EventManager::OnEndRace();
    EXPECT_EQ(Database::LoadCoins(), 110);
    EXPECT_EQ(recorder->count("SaveCoins"), saves + 1);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("EndRace ignored"), std::string::npos) << log.lines()[0];
}

// Sums past the int range stop at its top instead of wrapping to a large debt.
TEST_F(GameplayGuard, CoinSumsStopAtTheTopOfTheRange) {
    struct Case {
        int saved, taken;
        bool doubled;
        int balance;
    };
    const Case cases[] = {
        {INT_MAX, 59, false, INT_MAX},
        {INT_MAX - 10, 59, false, INT_MAX},
        {INT_MAX - 100, 59, false, INT_MAX - 41},
        {0, 59, true, 118},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        Database::SaveCoins(c.saved);
        startRace();
        for (int i = 0; i < c.taken; ++i)
            EventManager::OnTakeCoin(nullptr);
        if (c.doubled) EventManager::OnDoubleScoreCoins();
        EventManager::OnEndRace();
        EXPECT_EQ(Database::LoadCoins(), c.balance);
    }
    // A race's own purse saturates when doubled too.
    startRace();
    GameplayData::Coins = INT_MAX - 1;
    EventManager::OnDoubleScoreCoins();
    EXPECT_EQ(GameplayData::Coins, INT_MAX);
    EventManager::OnTakeCoin(nullptr);
    EXPECT_EQ(GameplayData::Coins, INT_MAX);
}

}  // namespace

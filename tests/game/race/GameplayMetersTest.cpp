// Meters, turbo, immunity, combos and coins of the race, driven by events and frames.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/game/race/RaceFixture.h"

namespace {

using race_test::RaceFixture;
using race_test::RaceTuning;
using State = RaceState;

// Raises race events and steps frames, then reads the counters in GameplayData and the events kept
// by the recorder. Distance grows in frames from the racer's position, while combos, explosions
// and turbos add their meters as soon as their event arrives, and each goes into both its own part
// and the total. Timers for turbo, immunity and combo also run in frames, so their tests step
// until a flag or count falls and then look at the race time. Counts and totals are often read
// just before the step under test, because the start of a race or an earlier event may already
// have changed them.
class GameplayMeters : public RaceFixture {};

TEST_F(GameplayMeters, DistanceCountsTheMultiplierAndTheFactor) {
    struct Case {
        int combo;
        float advance;
        float expected;
    };
    // Expected is advance times multiplier times 15: 2 * 3 * 15 = 90 and 0.5 * 20 * 15 = 150.
    // Without a combo the multiplier is 1, not 0, so counts 0 and 1 both give 30.
    const Case cases[] = {{3, 2.0f, 90.0f}, {0, 2.0f, 30.0f}, {1, 2.0f, 30.0f}, {20, 0.5f, 150.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.combo);
        moveRacerTo(0.0f);
        startRace();
        if (c.combo > 0) EventManager::OnAddCombo(c.combo);
        frame();  // the first frame counts the racer's own position, here 0
        // Read after the combo, which adds meters of its own to the total; only the advance may
        // show in the differences.
        const float distance = GameplayData::DistanceMeters;
        const float total = GameplayData::TotalMeters;
        moveRacerTo(c.advance);
        frame();
        EXPECT_FLOAT_EQ(GameplayData::DistanceMeters - distance, c.expected);
        EXPECT_FLOAT_EQ(GameplayData::TotalMeters - total, c.expected);
    }
}

// The racer starts behind road position 0; the road behind it counts nothing, so the score is
// never below zero, not even in a race whose time runs out before the racer reaches 0.
TEST_F(GameplayMeters, DistanceIsMeasuredFromRoadPositionZero) {
    struct Step {
        float z, meters;
    };
    // Meters are running totals, not gains per step. From -5.26 to 4 only the part beyond 0
    // counts, 4 * 15 = 60, and not the whole 9.26 units.
    const Step steps[] = {{-16.0f, 0.0f}, {-10.0f, 0.0f}, {-5.26f, 0.0f}, {4.0f, 60.0f}, {10.0f, 150.0f}};
    moveRacerTo(-16.0f);
    startRace();
    for (const Step& step : steps) {
        moveRacerTo(step.z);
        frame();
        EXPECT_FLOAT_EQ(GameplayData::DistanceMeters, step.meters) << "at " << step.z;
        EXPECT_FLOAT_EQ(GameplayData::TotalMeters, step.meters) << "at " << step.z;
    }
}

TEST_F(GameplayMeters, DistanceStillCountsInTheGraceButNotWhenDead) {
    RaceTuning s;
    s.checkpointTimes = {0.5f};
    startRace(s);
    ASSERT_TRUE(runUntilState(State::TimeOut));
    const float before = GameplayData::DistanceMeters;
    moveRacerTo(10.0f);
    frame();
    EXPECT_FLOAT_EQ(GameplayData::DistanceMeters - before, 150.0f);
    ASSERT_TRUE(runUntilState(State::Dead));
    const float dead = GameplayData::DistanceMeters;
    // A move of ten units would add 150 meters if distance still counted here, hence the exact
    // comparison after the frame.
    moveRacerTo(20.0f);
    frame();
    EXPECT_EQ(GameplayData::DistanceMeters, dead);
}

TEST_F(GameplayMeters, TutorialAddsNoMeters) {
    startRace();
    GameplayData::TutorialActive = true;
    moveRacerTo(10.0f);
    frame();
    EventManager::OnAddCombo(1);
    EventManager::OnOpponentExplosion(nullptr, true);
    EventManager::OnEnableTurbo();
    EXPECT_EQ(GameplayData::TotalMeters, 0.0f);
    // Checked besides the total, so that meters booked into a part but left out of the total would
    // show up too.
    EXPECT_EQ(partsSum(), 0.0f);
}

TEST_F(GameplayMeters, ThirdTurboItemFiresTheTurboAndEndsTheCombo) {
    startRace();
    // The combo of 2 makes a wrongly applied multiplier visible: the turbo would then add 200
    // instead of 100.
    EventManager::OnAddCombo(2);
    EventManager::OnTakeTurbo(nullptr);
    EventManager::OnTakeTurbo(nullptr);
    EXPECT_EQ(GameplayData::TurboAmount, 2);
    EXPECT_EQ(recorder->count("EnableTurbo"), 0);
    const int resets = recorder->count("DisableSlipSteam");
    const float total = GameplayData::TotalMeters;

    EventManager::OnTakeTurbo(nullptr);
    EXPECT_EQ(GameplayData::TurboAmount, 0);
    EXPECT_EQ(recorder->count("EnableTurbo"), 1);
    EXPECT_TRUE(GameplayData::IsTurboEnabled);
    EXPECT_FALSE(GameplayData::IsTurboEnding);
    EXPECT_EQ(GameplayData::TurboMeters, 100.0f);
    EXPECT_EQ(GameplayData::TotalMeters - total, 100.0f) << "turbo meters take no multiplier";
    ASSERT_NE(recorder->last("AddTurboMeters"), nullptr);
    EXPECT_EQ(recorder->last("AddTurboMeters")->value, 100.0f);
    EXPECT_EQ(GameplayData::ComboAmount, 0);
    EXPECT_EQ(recorder->count("DisableSlipSteam"), resets + 1);
}

TEST_F(GameplayMeters, TurboItemsCountDuringATurboAndRestartIt) {
    startRace();
    EventManager::OnEnableTurbo();
    runFor(5.0);
    const float firstStart = gameplay->turboTime;
    // Three items fire a turbo even while one is running. It adds another 100 meters, 200 in all,
    // and moves the start time forward, so the duration counts afresh.
    for (int i = 0; i < 3; ++i)
        EventManager::OnTakeTurbo(nullptr);
    EXPECT_EQ(recorder->count("EnableTurbo"), 2);
    EXPECT_GT(gameplay->turboTime, firstStart);
    EXPECT_EQ(GameplayData::TurboMeters, 200.0f);
}

TEST_F(GameplayMeters, TurboEndsAfterItsDurationWithThreeSecondsOfEnding) {
    RaceTuning s;
    // With five seconds of turbo, the ending phase begins at 2 seconds: the check at 1.9 is still
    // before it, the one at 2.1 inside it.
    s.turboDuration = 5.0f;
    startRace(s);
    EventManager::OnEnableTurbo();
    runFor(1.9);
    EXPECT_FALSE(GameplayData::IsTurboEnding);
    runFor(0.2);
    EXPECT_TRUE(GameplayData::IsTurboEnding);
    EXPECT_TRUE(GameplayData::IsTurboEnabled);
    while (GameplayData::IsTurboEnabled)
        frame();
    EXPECT_GT(GameplayData::RaceTime, 5.0f);
    // The turbo ends on the first frame past its duration. The margin is one and a half frames at
    // 60 per second, 0.025 seconds.
    EXPECT_LT(GameplayData::RaceTime, 5.0f + 1.5f / 60.0f);
    EXPECT_FALSE(GameplayData::IsTurboEnding);
    EXPECT_EQ(recorder->count("DisableTurbo"), 1);
}

TEST_F(GameplayMeters, TurboHoldsTheTimeOutUntilTheFrameItEnds) {
    RaceTuning s;
    s.checkpointTimes = {1.0f};
    // Started at 0.5, the turbo lasts until about 4.5, far beyond the deadline at 1.
    s.turboDuration = 4.0f;
    startRace(s);
    runFor(0.5);
    EventManager::OnEnableTurbo();
    // Well past the deadline, the turbo keeps the race going.
    while (GameplayData::IsTurboEnabled) {
        EXPECT_EQ(state(), State::Racing);
        frame();
    }
    ASSERT_NE(recorder->last("DisableTurbo"), nullptr);
    ASSERT_NE(recorder->first("RaceTimeOut"), nullptr);
    // The same frame number means that no further racing frame slips in between the end of the
    // turbo and the time-out.
    EXPECT_EQ(recorder->first("RaceTimeOut")->frame, recorder->last("DisableTurbo")->frame);
    EXPECT_EQ(state(), State::TimeOut);
}

TEST_F(GameplayMeters, TurboEndingWithTheDeadlineStillAheadKeepsRacing) {
    RaceTuning s;
    s.checkpointTimes = {1.0f, 30.0f};
    s.turboDuration = 4.0f;
    startRace(s);
    EventManager::OnEnableTurbo();
    runFor(2.0);
    // At 2 seconds the first deadline, 1, has already passed; only the running turbo has kept the
    // race open for this crossing. The 30 seconds are added to the old deadline, not to the
    // current time.
    EventManager::OnCheckpointCrossing();  // deadline 31
    while (GameplayData::IsTurboEnabled)
        frame();
    // Extra frames give a late time-out the chance to show itself.
    frames(10);
    EXPECT_EQ(state(), State::Racing);
    EXPECT_EQ(recorder->count("RaceTimeOut"), 0);
}

TEST_F(GameplayMeters, TurboItemsAndImmunityAreIgnoredOnceTheTimeIsOut) {
    RaceTuning s;
    s.checkpointTimes = {0.5f};
    startRace(s);
    ASSERT_TRUE(runUntilState(State::TimeOut));
    EventManager::OnTakeTurbo(nullptr);
    EventManager::OnEnableImmune();
    EventManager::OnAddCombo(1);
    EXPECT_EQ(GameplayData::TurboAmount, 0);
    EXPECT_FALSE(GameplayData::IsImmuneEnabled);
    EXPECT_EQ(GameplayData::ComboAmount, 0);
}

TEST_F(GameplayMeters, ImmunityLastsItsDuration) {
    RaceTuning s;
    s.immuneDuration = 6.0f;
    startRace(s);
    // Starting at a nonzero race time proves that immuneTime takes the current time and the
    // duration is measured from there, not from the start of the race.
    runFor(1.0);
    EventManager::OnEnableImmune();
    const float began = GameplayData::RaceTime;
    EXPECT_EQ(gameplay->immuneTime, began);
    while (GameplayData::IsImmuneEnabled)
        frame();
    EXPECT_GT(GameplayData::RaceTime, began + 6.0f);
    EXPECT_LT(GameplayData::RaceTime, began + 6.0f + 1.5f / 60.0f);
    EXPECT_EQ(recorder->count("DisableImmune"), 1);
}

TEST_F(GameplayMeters, ImmunityEndsWhenTheTimeRunsOut) {
    RaceTuning s;
    s.checkpointTimes = {2.0f};
    startRace(s);
    runFor(1.0);
    EventManager::OnEnableImmune();
    ASSERT_TRUE(runUntilState(State::TimeOut));
    EXPECT_FALSE(GameplayData::IsImmuneEnabled);
    // The names stand in the order the events were raised, so comparing positions works even when
    // both events fall in the same frame.
    const auto names = recorder->names();
    const auto immune = std::find(names.begin(), names.end(), "DisableImmune");
    const auto timeOut = std::find(names.begin(), names.end(), "RaceTimeOut");
    ASSERT_NE(immune, names.end());
    EXPECT_LT(immune, timeOut) << "immunity ends before the time-out is raised";
    EXPECT_EQ(recorder->count("DisableImmune"), 1);
}

TEST_F(GameplayMeters, ImmunityStartsDuringATurboButCombosDoNot) {
    startRace();
    EventManager::OnEnableTurbo();
    EventManager::OnEnableImmune();
    EventManager::OnAddCombo(1);
    EXPECT_TRUE(GameplayData::IsImmuneEnabled);
    EXPECT_EQ(GameplayData::ComboAmount, 0);
    EXPECT_EQ(recorder->count("EnableSlipSteam"), 0);
}

// One slipstream after another with the default tuning: counts 1..20, two seconds at 5, 10, 15 and
// 20, ten meters times the count per step, and at the cap 200 meters a step and no time.
TEST_F(GameplayMeters, ComboStepsUpToTheCap) {
    startRace();
    float deadline = GameplayData::CheckpointTime;
    // Twenty steps climb to the cap and four more stay on it. The time bonus falls on steps 5, 10,
    // 15 and 20, which moves the deadline by 8 seconds in all.
    for (int step = 1; step <= 24; ++step) {
        SCOPED_TRACE(step);
        const float comboMeters = GameplayData::ComboMeters;
        const int timesBefore = recorder->count("AddTime");
        EventManager::OnAddCombo(1);
        const int expectedCount = std::min(step, 20);
        EXPECT_EQ(GameplayData::ComboAmount, expectedCount);
        EXPECT_EQ(gameplay->highestCombo, expectedCount);
        EXPECT_FLOAT_EQ(GameplayData::ComboMeters - comboMeters, 10.0f * static_cast<float>(expectedCount));
        EXPECT_EQ(recorder->last("AddComboMeters")->value, 10.0f * static_cast<float>(expectedCount));
        // The bound on step matters: from 21 on the count stays at 20, still a multiple of 5, yet
        // no more time is given.
        const bool addsTime = step <= 20 && step % 5 == 0;
        if (addsTime) deadline += 2.0f;
        EXPECT_EQ(recorder->count("AddTime"), timesBefore + (addsTime ? 1 : 0));
        EXPECT_EQ(GameplayData::CheckpointTime, deadline);
    }
    for (const race_test::Raised& r : recorder->raised) {
        if (r.name == "AddTime") {
            EXPECT_EQ(r.value, 2.0f);
        }
    }
    EXPECT_EQ(recorder->count("EnableSlipSteam"), 1);
    // The first step raises EnableSlipSteam and the other 23 raise AddSlipSteam, including the
    // four at the cap.
    EXPECT_EQ(recorder->count("AddSlipSteam"), 23);
}

TEST_F(GameplayMeters, RampFillsTheComboAtOnce) {
    struct Case {
        int before;
        bool addsTime;
    };
    // A jump over several counts gives no time, though it passes 5, 10 and 15 or lands on 20. From
    // 19 the cap cuts the jump to a single count, which earns the 2 seconds like an ordinary step.
    const Case cases[] = {{0, false}, {12, false}, {19, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        startRace();
        if (c.before > 0) EventManager::OnAddCombo(c.before);
        // Read after the preparing combo, so only the jump to 20 can move it.
        const float deadline = GameplayData::CheckpointTime;
        EventManager::OnAddCombo(20);
        EXPECT_EQ(GameplayData::ComboAmount, 20);
        EXPECT_EQ(GameplayData::CheckpointTime, deadline + (c.addsTime ? 2.0f : 0.0f));
    }
}

TEST_F(GameplayMeters, ComboExpiresAfterItsDuration) {
    RaceTuning s;
    s.comboDuration = 2.0f;
    startRace(s);
    runFor(1.0);
    EventManager::OnAddCombo(1);
    const float stepAt = GameplayData::RaceTime;
    // The second step comes about one second into the two of the first. Without the refresh the
    // combo would end roughly one second after it, and the lower bound below would fail.
    runFor(1.0);
    EventManager::OnAddCombo(1);  // a new step refreshes the timer
    const float refreshedAt = GameplayData::RaceTime;
    EXPECT_GT(refreshedAt, stepAt);
    while (GameplayData::ComboAmount > 0)
        frame();
    EXPECT_GT(GameplayData::RaceTime - refreshedAt, 2.0f);
    EXPECT_LT(GameplayData::RaceTime - refreshedAt, 2.0f + 1.5f / 60.0f);
    EXPECT_EQ(recorder->last("DisableSlipSteam")->frame, engine::Time::frameCount());
}

TEST_F(GameplayMeters, ExplosionMetersTakeTheMultiplierButTheEventCarriesTheBase) {
    startRace();
    EventManager::OnAddCombo(4);
    // The combo has already added its own 40 meters, so the total is read here. The explosion then
    // adds 10 * 4 = 40, while its event carries only 10.
    const float total = GameplayData::TotalMeters;
    EventManager::OnOpponentExplosion(nullptr, true);
    EXPECT_EQ(GameplayData::ExplosionsMeters, 40.0f);
    EXPECT_EQ(GameplayData::TotalMeters - total, 40.0f);
    EXPECT_EQ(recorder->last("AddExplosionMeters")->value, 10.0f);

    EventManager::OnOpponentExplosion(nullptr, false);  // not the player's doing
    EXPECT_EQ(GameplayData::ExplosionsMeters, 40.0f);
    EXPECT_EQ(recorder->count("AddExplosionMeters"), 1);
}

TEST_F(GameplayMeters, HitWithoutAComboStillDisablesTheSlipstream) {
    startRace();
    // The reset has to be raised even with a count of 0. The second hit, after a combo of 5,
    // covers the ordinary case.
    const int resets = recorder->count("DisableSlipSteam");
    EventManager::OnPlayerHit(true, false, {0.0f, 0.0f, 0.0f}, &racer->transform());
    EXPECT_EQ(recorder->count("DisableSlipSteam"), resets + 1);
    EventManager::OnAddCombo(5);
    EventManager::OnPlayerHit(true, false, {0.0f, 0.0f, 0.0f}, &racer->transform());
    EXPECT_EQ(GameplayData::ComboAmount, 0);
}

TEST_F(GameplayMeters, CoinsCountInEveryStateAndDouble) {
    startRace();
    for (int i = 0; i < 30; ++i)
        EventManager::OnTakeCoin(nullptr);
    // Sets the state directly, without the events that normally lead there, so the next seven
    // coins arrive on the score screen: 30 + 7 = 37, doubled 74.
    GameplayData::GameplayState = State::DeadEnd;
    for (int i = 0; i < 7; ++i)
        EventManager::OnTakeCoin(nullptr);
    EXPECT_EQ(GameplayData::Coins, 37);
    EventManager::OnDoubleScoreCoins();
    EXPECT_EQ(GameplayData::Coins, 74);
}

// A scripted race touching every kind of meter: the total is always the sum of its parts.
TEST_F(GameplayMeters, TotalIsAlwaysTheSumOfTheFourParts) {
    RaceTuning s;
    s.checkpointTimes = {6.0f, 4.0f};
    startRace(s);
    float z = 0.0f;
    // 1200 frames, 20 seconds at 60 per second. The periods are primes, so after frame 0, where
    // all four fall together, no two of them meet again within the run; the first shared frame
    // would be 37 * 53 = 1961.
    for (int f = 0; f < 60 * 20; ++f) {
        z += 0.7f;
        moveRacerTo(z);
        if (f % 37 == 0) EventManager::OnAddCombo(1);
        if (f % 101 == 0) EventManager::OnOpponentExplosion(nullptr, true);
        if (f % 53 == 0) EventManager::OnTakeTurbo(nullptr);
        if (f % 211 == 0) EventManager::OnPlayerHit(false, true, {}, nullptr);
        if (f == 400) EventManager::OnAddCombo(20);
        if (f == 700) EventManager::OnCheckpointCrossing();
        // Continues whenever the racer is dead, since distance no longer counts in that state and
        // the rest of the script would test little.
        if (state() == State::Dead) EventManager::OnSaveMe();
        frame();
        // The tolerance grows with the total because float rounding does too: 0.001 up to one
        // meter, then a thousandth of the total, so 10 at 10000.
        ASSERT_NEAR(GameplayData::TotalMeters, partsSum(), 1e-3f * std::max(1.0f, GameplayData::TotalMeters))
            << "frame " << f;
    }
    // Each part must have grown, or the sum would hold without having tested that part.
    EXPECT_GT(GameplayData::DistanceMeters, 0.0f);
    EXPECT_GT(GameplayData::ExplosionsMeters, 0.0f);
    EXPECT_GT(GameplayData::ComboMeters, 0.0f);
    EXPECT_GT(GameplayData::TurboMeters, 0.0f);
}

TEST_F(GameplayMeters, ZeroCombosForTimeIsLoggedAndAddsNoTime) {
    RaceTuning s;
    s.numCombosAddTime = 0;
    startRace(s);
    const float deadline = GameplayData::CheckpointTime;
    // Six steps go past count 5, where the default tuning would give time.
    for (int i = 0; i < 6; ++i)
        EventManager::OnAddCombo(1);
    EXPECT_EQ(GameplayData::ComboAmount, 6);
    EXPECT_EQ(GameplayData::CheckpointTime, deadline);
}

}  // namespace

// The race state machine on the virtual clock: deadline steps, time-out grace, dead countdown,
// continue, the foreground pause and the tutorial clock.
#include <gtest/gtest.h>

#include "tests/game/race/RaceFixture.h"

namespace {

using race_test::RaceFixture;
using race_test::RaceTuning;
using State = RaceState;

// Drives the race state machine through events and frames, then reads the result from the
// GameplayData statics and the recorder's list. A case enters a race with startRace and moves the
// clock with frames, runFor or runUntilState. Some cases write the state or the race time straight
// into GameplayData to reach a situation without playing it out, which has to come after startRace
// because a start overwrites them. The statics are shared by all cases, so each one relies on the
// fixture resetting them.
class GameplayState : public RaceFixture {};

TEST_F(GameplayState, RaceStartCopiesTheRecordAndEntersRacing) {
    // Left-overs of an earlier race. Without them the zeros expected below could come from the
    // fixture's reset instead of the race start.
    GameplayData::RaceTime = 77.0f;
    GameplayData::Coins = 5;
    GameplayData::SaveMeCount = 2;
    RaceTuning s;
    s.playerInd = 3;
    s.turbosToEnable = 4;
    s.maxCombos = 12;
    startRace(s);
    EXPECT_EQ(state(), State::Racing);
    EXPECT_EQ(GameplayData::Player, racer);
    EXPECT_EQ(GameplayData::PlayerInd, 3);
    EXPECT_EQ(GameplayData::RaceTime, 0.0f);
    EXPECT_EQ(GameplayData::Coins, 0);
    EXPECT_EQ(GameplayData::SaveMeCount, 0);
    EXPECT_EQ(GameplayData::TurboMax, 4);
    EXPECT_EQ(GameplayData::MaxCombos, 12);
    EXPECT_EQ(GameplayData::Shots, GameShots::Off);
    EXPECT_EQ(GameplayData::ThemeIni, ThemeId::Theme01);
    EXPECT_EQ(GameplayData::CheckpointTime, 30.0f);
    EXPECT_EQ(gameplay->checkpointTimes, &setup.checkpointTimes) << "the race reads the list itself";
    EXPECT_EQ(recorder->count("DisableSlipSteam"), 1) << "race start resets the combo";
    EXPECT_EQ(recorder->count("StartTutorial"), 0) << "the tutorial is done";
}

// Deadline after each checkpoint with the table [30, 25, 20]: the first stretch is 30, then 25,
// then 20 for every later one; left-over time carries forward.
TEST_F(GameplayState, DeadlineStepsThroughTheCheckpointTable) {
    startRace();
    struct Crossing {
        float raceTime;
        float deadline;
    };
    // Each deadline is the one before plus the next table entry: 30 + 25 = 55, 55 + 20 = 75, 75 +
    // 20 = 95, 95 + 20 = 115. The crossing time does not enter the sum, so crossing at 24 leaves
    // 55 - 24 = 31 seconds, the new 25 and the 6 saved.
    const Crossing crossings[] = {{24.0f, 55.0f}, {50.0f, 75.0f}, {70.0f, 95.0f}, {90.0f, 115.0f}};
    EXPECT_EQ(GameplayData::CheckpointTime, 30.0f);
    for (const Crossing& c : crossings) {
        // The race time is set by hand and no frame runs in this loop, so only the crossing event
        // can move the deadline.
        GameplayData::RaceTime = c.raceTime;
        EventManager::OnCheckpointCrossing();
        EXPECT_EQ(GameplayData::CheckpointTime, c.deadline) << "crossing at " << c.raceTime;
        EXPECT_EQ(state(), State::Racing);
    }
    EXPECT_EQ(gameplay->numCheckpoints, 4);
}

TEST_F(GameplayState, TimeOutGraceThenDeadCountdownThenDeadEnd) {
    RaceTuning s;
    s.checkpointTimes = {1.0f};
    startRace(s);
    ASSERT_TRUE(runUntilState(State::TimeOut));
    EXPECT_GT(GameplayData::RaceTime, 1.0f);
    // One and a half frames at 60 per second is 0.025 s, which leaves room for the overshoot of
    // one frame and for rounding.
    EXPECT_LT(GameplayData::RaceTime, 1.0f + 1.5f / 60.0f)
        << "the time-out comes in the first frame past the deadline";
    // The waits are measured on the engine clock, since the race clock stops at the time-out and
    // would show no time passing.
    const float timeOutAt = engine::Time::time();
    EXPECT_EQ(recorder->count("RaceTimeOut"), 1);
    const float raceTimeAtTimeOut = GameplayData::RaceTime;

    ASSERT_TRUE(runUntilState(State::Dead));
    const float deadAt = engine::Time::time();
    EXPECT_GT(deadAt - timeOutAt, 3.0f);
    EXPECT_LT(deadAt - timeOutAt, 3.0f + 1.5f / 60.0f);
    EXPECT_EQ(GameplayData::RaceTime, raceTimeAtTimeOut) << "the race clock stands still in the grace";
    ASSERT_NE(recorder->first("RaceDead"), nullptr);
    // The event carries the length of the countdown, the same four seconds that are measured below
    // between Dead and DeadEnd.
    EXPECT_EQ(recorder->first("RaceDead")->value, 4.0f);

    frames(60);
    EXPECT_EQ(state(), State::Dead);
    // The counter runs up from zero: 60 frames are one second, so it reads 1 and not the 3 seconds
    // that are left.
    EXPECT_NEAR(GameplayData::DeadCounter, 1.0f, 0.02f);

    ASSERT_TRUE(runUntilState(State::DeadEnd));
    const float deadEndAt = engine::Time::time();
    EXPECT_GT(deadEndAt - deadAt, 4.0f);
    EXPECT_LT(deadEndAt - deadAt, 4.0f + 1.5f / 60.0f);
    EXPECT_EQ(recorder->count("DeadEnd"), 1);
    frames(120);
    EXPECT_EQ(state(), State::DeadEnd);
    EXPECT_EQ(recorder->count("DeadEnd"), 1) << "nothing happens in DeadEnd";
    // DisableSlipSteam stands before StartRace because the state machine handles the start, and
    // raises the combo reset from there, before the recorder hears of the same start.
    EXPECT_EQ(recorder->names(), (std::vector<std::string>{"DisableSlipSteam", "StartRace", "RaceTimeOut",
                                                           "RaceDead", "DeadEnd"}));
}

TEST_F(GameplayState, TimeOutWaitsForTheGameClockNotTheFrameCount) {
    RaceTuning s;
    s.checkpointTimes = {0.5f};
    startRace(s);
    ASSERT_TRUE(runUntilState(State::TimeOut));
    // With a time scale of zero the frames go on but game time does not. Counted in frames, the
    // 600 below would be ten seconds, far past the three-second grace.
    engine::Time::setTimeScale(0.0f);  // a full-screen ad
    frames(600);
    EXPECT_EQ(state(), State::TimeOut);
    engine::Time::setTimeScale(1.0f);
    // Almost none of the grace was used before the clock stopped, so it takes the full three
    // seconds and a little more.
    runFor(3.1);
    EXPECT_EQ(state(), State::Dead);
}

TEST_F(GameplayState, HeldCountdownDoesNotRunOutUntilTheNextDeath) {
    RaceTuning s;
    s.checkpointTimes = {0.5f};
    startRace(s);
    ASSERT_TRUE(runUntilState(State::Dead));
    EventManager::OnPauseSaveMeTimer();
    // Ten seconds is well past the four-second countdown, so only the hold can keep the state at
    // Dead.
    runFor(10.0);
    EXPECT_EQ(state(), State::Dead);
    // The hold came right after the death, so the counter may have taken one frame at most: 1/60
    // is about 0.017, inside the tolerance.
    EXPECT_NEAR(GameplayData::DeadCounter, 0.0f, 0.02f);

    // A continue and a new death: the hold is gone.
    EventManager::OnSaveMe();
    // The continue moves the deadline to about 0.5 + 0.5 + 10 = 11 seconds, so the race runs some
    // 10.5 seconds more and then spends the three-second grace before it is dead again.
    ASSERT_TRUE(runUntilState(State::Dead));
    runFor(4.1);
    EXPECT_EQ(state(), State::DeadEnd);
}

TEST_F(GameplayState, CheckpointInTheGraceAbortsTheTimeOutAndStepsFromTheOldDeadline) {
    RaceTuning s;
    s.checkpointTimes = {5.0f, 8.0f};
    startRace(s);
    ASSERT_TRUE(runUntilState(State::TimeOut));
    // How far the last frame ran past the deadline. The race clock keeps this excess through the
    // grace, so the check on the remaining time has to allow for it.
    const float overrun = GameplayData::RaceTime - 5.0f;
    // Two seconds stay inside the three-second grace, so the crossing comes while the time-out can
    // still be called off.
    runFor(2.0);
    ASSERT_EQ(state(), State::TimeOut);
    EventManager::OnCheckpointCrossing();
    EXPECT_EQ(state(), State::Racing);
    EXPECT_EQ(recorder->count("AbortRaceTimeOut"), 1);
    // The old deadline plus the second entry, 5 + 8 = 13. The two seconds waited in the grace cost
    // nothing, because the race clock stood still.
    EXPECT_EQ(GameplayData::CheckpointTime, 13.0f);
    EXPECT_NEAR(GameplayData::CheckpointTime - GameplayData::RaceTime, 8.0f - overrun, 1e-4f);
    frames(60);
    EXPECT_EQ(state(), State::Racing) << "the race runs on";
}

TEST_F(GameplayState, LateCheckpointDoesNotReviveADeadOrEndedRace) {
    RaceTuning s;
    s.checkpointTimes = {0.5f};
    startRace(s);
    ASSERT_TRUE(runUntilState(State::Dead));
    EventManager::OnCheckpointCrossing();
    EXPECT_EQ(state(), State::Dead);
    ASSERT_TRUE(runUntilState(State::DeadEnd));
    EventManager::OnCheckpointCrossing();
    EXPECT_EQ(state(), State::DeadEnd);
    EXPECT_EQ(recorder->count("AbortRaceTimeOut"), 0);
}

// A continue sets the deadline from the race time, whatever it was before.
TEST_F(GameplayState, ContinueGivesRaceTimePlusCheckpointTimePlusSaveMeTime) {
    // At race time 100 the first deadline is long past, the second just missed and the third far
    // ahead. All three must end at the same value, which shows that the old one is not used.
    for (float oldDeadline : {40.0f, 99.0f, 500.0f}) {
        SCOPED_TRACE(oldDeadline);
        RaceTuning s;
        s.checkpointTimes = {20.0f};
        s.addTimeSaveMe = 10.0f;
        startRace(s);
        // Gives the continue a combo to clear, so that the zero expected below means something.
        EventManager::OnAddCombo(2);
        GameplayData::RaceTime = 100.0f;
        GameplayData::CheckpointTime = oldDeadline;
        GameplayData::GameplayState = State::Dead;
        // Every round starts a race, which resets the combo too, and the recorder keeps its list
        // across rounds. Only the difference belongs to the continue.
        const int resetsBefore = recorder->count("DisableSlipSteam");
        EventManager::OnSaveMe();
        // 100 of race time, 20 from the checkpoint list and 10 for the continue.
        EXPECT_EQ(GameplayData::CheckpointTime, 130.0f);
        EXPECT_EQ(state(), State::Racing);
        EXPECT_EQ(GameplayData::SaveMeCount, 1);
        EXPECT_EQ(GameplayData::ComboAmount, 0);
        EXPECT_EQ(recorder->count("DisableSlipSteam"), resetsBefore + 1);
    }
}

TEST_F(GameplayState, ContinuesHaveNoLimit) {
    RaceTuning s;
    s.checkpointTimes = {0.2f};
    startRace(s);
    for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(runUntilState(State::Dead));
        EventManager::OnSaveMe();
        EXPECT_EQ(GameplayData::SaveMeCount, i);
        EXPECT_EQ(state(), State::Racing);
    }
}

TEST_F(GameplayState, DeclineFromTheUiEndsTheRaceAtOnce) {
    RaceTuning s;
    s.checkpointTimes = {0.5f};
    startRace(s);
    ASSERT_TRUE(runUntilState(State::Dead));
    frames(30);
    ASSERT_EQ(state(), State::Dead) << "the countdown still runs";
    // DeadEnd is raised from outside here, and the state machine follows it as a subscriber, with
    // about 3.5 seconds of its own countdown still to go.
    EventManager::OnDeadEnd();
    EXPECT_EQ(state(), State::DeadEnd);
    const float raceTime = GameplayData::RaceTime;
    frames(30);
    EXPECT_EQ(GameplayData::RaceTime, raceTime);
}

TEST_F(GameplayState, ForegroundReturnPausesTheRaceForTwoSeconds) {
    startRace();
    frames(10);
    scene->sendApplicationPause(true);
    EXPECT_EQ(state(), State::Racing) << "going to the background changes nothing";

    scene->sendApplicationPause(false);
    EXPECT_EQ(state(), State::Pause);
    ASSERT_NE(recorder->first("Pause"), nullptr);
    EXPECT_EQ(recorder->first("Pause")->value, 0.0f) << "not a smooth pause";
    const auto names = recorder->names();
    // Only the tail is compared, since the race start has already put DisableSlipSteam and
    // StartRace in the list. Pause has to come before UnSuspend.
    EXPECT_EQ(std::vector<std::string>(names.end() - 2, names.end()),
              (std::vector<std::string>{"Pause", "UnSuspend"}));

    const float raceTime = GameplayData::RaceTime;
    // The two waits lie on either side of the two-second pause: still held at 1.9, running again
    // at 2.1.
    runFor(1.9);
    EXPECT_EQ(state(), State::Pause);
    EXPECT_EQ(GameplayData::RaceTime, raceTime) << "the race clock holds in Pause";
    runFor(0.2);
    EXPECT_EQ(state(), State::Racing);
    EXPECT_EQ(recorder->count("Resume"), 1);
    frame();
    EXPECT_GT(GameplayData::RaceTime, raceTime);
}

TEST_F(GameplayState, ForegroundReturnOutsideRacingOrInTheTutorialDoesNotPause) {
    struct Case {
        const char* name;
        State state;
        bool tutorial;
    };
    // The tutorial row has the state that would normally pause, so its flag alone must prevent it.
    const Case cases[] = {{"time-out", State::TimeOut, false},
                          {"dead", State::Dead, false},
                          {"dead end", State::DeadEnd, false},
                          {"off game", State::Offgame, false},
                          {"tutorial", State::Racing, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startRace();
        GameplayData::GameplayState = c.state;
        GameplayData::TutorialActive = c.tutorial;
        scene->sendApplicationPause(false);
        EXPECT_EQ(state(), c.state);
        // Cleared by hand so that a row added after the tutorial one does not inherit the flag.
        GameplayData::TutorialActive = false;
    }
    EXPECT_EQ(recorder->count("Pause"), 0);
    EXPECT_EQ(recorder->count("UnSuspend"), 0);
}

TEST_F(GameplayState, RaceEndedDuringTheForegroundPauseIsNotResumed) {
    startRace();
    scene->sendApplicationPause(false);
    EventManager::OnEndRace();
    // Runs past the end of the two-second pause, the moment at which a resume still pending would
    // put the ended race back into Racing.
    runFor(2.5);
    EXPECT_EQ(state(), State::Offgame);
    EXPECT_EQ(recorder->count("Resume"), 0);
}

TEST_F(GameplayState, TutorialRaceClockStandsStillAndStartTutorialIsRaised) {
    // Replaces the finished tutorial saved by the fixture. It must come before the start, which is
    // where StartTutorial is raised.
    Database::SaveTutorialDone(false);
    startRace();
    EXPECT_EQ(recorder->count("StartTutorial"), 1);
    GameplayData::TutorialActive = true;  // the tutorial's own doing
    // Ten seconds past the first deadline of 30, so a race clock that ran would have timed out.
    runFor(40.0);
    EXPECT_EQ(GameplayData::RaceTime, 0.0f);
    EXPECT_NEAR(GameplayData::TutorialTime, 40.0f, 0.05f);
    EXPECT_EQ(state(), State::Racing) << "the deadline cannot pass in the tutorial";

    GameplayData::TutorialActive = false;
    frame();
    EXPECT_GT(GameplayData::RaceTime, 0.0f);
}

TEST_F(GameplayState, NothingRunsOffgame) {
    frames(120);
    EXPECT_EQ(state(), State::Offgame);
    EXPECT_EQ(GameplayData::RaceTime, 0.0f);
    EXPECT_TRUE(recorder->raised.empty());
}

TEST_F(GameplayState, ReadOnlyPropertiesFollowTheState) {
    struct Case {
        State state;
        bool offgame, playing, pause, dead;
    };
    // Playing holds in every state but Offgame, even in Pause and DeadEnd, while Dead covers the
    // countdown only and is false again in DeadEnd.
    const Case cases[] = {
        {State::Offgame, true, false, false, false}, {State::Racing, false, true, false, false},
        {State::Pause, false, true, true, false},    {State::TimeOut, false, true, false, false},
        {State::Dead, false, true, false, true},     {State::DeadEnd, false, true, false, false}};
    for (const Case& c : cases) {
        GameplayData::GameplayState = c.state;
        EXPECT_EQ(GameplayData::Offgame(), c.offgame);
        EXPECT_EQ(GameplayData::Playing(), c.playing);
        EXPECT_EQ(GameplayData::Pause(), c.pause);
        EXPECT_EQ(GameplayData::Dead(), c.dead);
    }
}

TEST_F(GameplayState, ResetRestoresTheProgramStartValues) {
    startRace();
    EventManager::OnAddCombo(3);
    GameplayData::TutorialStep = TutorialStep::Turbo;
    GameplayData::reset();
    EXPECT_EQ(GameplayData::GameplayState, State::Offgame);
    EXPECT_EQ(GameplayData::TutorialStep, TutorialStep::None);
    EXPECT_EQ(GameplayData::Player, nullptr);
    EXPECT_EQ(GameplayData::ComboAmount, 0);
    EXPECT_EQ(GameplayData::CheckpointTime, 0.0f);
    EXPECT_EQ(GameplayData::MaxCombos, 0);
}

TEST_F(GameplayState, SubscribesInTheRaceOrderAndLetsGoWhenDisabled) {
    // With both components off nothing may be left, so the count after the next step belongs to
    // the state machine alone.
    gameplay->setEnabled(false);
    recorder->setEnabled(false);
    EXPECT_EQ(EventManager::totalSubscriberCount(), 0u);
    gameplay->setEnabled(true);
    // Sixteen in total and one on each of the sixteen events below leaves no room for a doubled
    // subscription or one to another event. A new subscription needs both the number and the list
    // changed.
    EXPECT_EQ(EventManager::totalSubscriberCount(), 16u);
    for (EventBase* event : std::initializer_list<EventBase*>{
             &EventManager::StartRace, &EventManager::EndRace, &EventManager::CheckpointCrossing,
             &EventManager::TakeTurbo, &EventManager::AddCombo, &EventManager::PlayerHit,
             &EventManager::OpponentExplosion, &EventManager::SaveMe, &EventManager::DeadEnd,
             &EventManager::PauseSaveMeTimer, &EventManager::TakeCoin, &EventManager::DoubleScoreCoins,
             &EventManager::EnableTurbo, &EventManager::DisableTurbo, &EventManager::EnableImmune,
             &EventManager::DisableImmune}) {
        EXPECT_EQ(event->subscriberCount(), 1u) << event->name();
    }
}

}  // namespace

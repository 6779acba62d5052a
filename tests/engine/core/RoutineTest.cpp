// Every kind of routine wait, stopping, owner deactivation and delayed calls.
#include <gtest/gtest.h>

#include <vector>

#include "support/SceneFixture.h"

namespace {

using testing_support::SceneFixture;

// Coroutines on a Behaviour write to a shared log around their waits, and the tests advance frames
// or time and compare that log, so both the moment and the order of resumption are visible. A test
// starts a routine through the waiter, steps with frame(), frames() or runFor(), then reads the
// log. The time scale is set through static engine::Time calls, so a test that freezes it at 0
// also puts it back to 1.
class Waiter : public engine::Behaviour {
public:
    std::vector<std::string> log;
    bool flag = false;

    engine::Routine gameSeconds(float s) {
        log.push_back("begin");
        co_await engine::WaitForSeconds{s};
        log.push_back("game");
    }
    engine::Routine realSeconds(float s) {
        co_await engine::WaitForSecondsRealtime{s};
        log.push_back("real");
    }
    engine::Routine oneFrame() {
        // Taken before the suspension and kept in the coroutine frame, so the logged number is the
        // difference across the wait: 1 if it resumes in the very next frame.
        const int before = engine::Time::frameCount();
        co_await engine::NextFrame{};
        log.push_back("frames:" + std::to_string(engine::Time::frameCount() - before));
    }
    engine::Routine endOfFrame() {
        co_await engine::WaitForEndOfFrame{};
        log.push_back("end");
    }
    engine::Routine untilFlag() {
        // The lambda reads flag through this whenever it is called, so a test can set the flag
        // after the routine has suspended.
        co_await engine::WaitUntil{[this] { return flag; }};
        log.push_back("until");
    }
    engine::Routine child() {
        co_await engine::WaitForSeconds{0.5f};
        log.push_back("child");
    }
    engine::Routine parent() {
        co_await child();
        log.push_back("parent");
    }
    engine::Routine forever() {
        // Has no end of its own, so when the log stops growing, something outside the routine has
        // stopped it.
        for (;;) {
            co_await engine::NextFrame{};
            log.push_back("tick");
        }
    }
};

class Routines : public SceneFixture {
protected:
    void SetUp() override {
        // The base set-up goes first because the next line needs the scene.
        SceneFixture::SetUp();
        waiter = &scene->createObject("w").addComponent<Waiter>();
    }
    // A borrowed address of the component that addComponent returned: nothing here deletes it, and
    // no test uses it after tearDownScene().
    Waiter* waiter = nullptr;
};

TEST_F(Routines, GameTimeWaitEndsAfterItsSeconds) {
    waiter->startRoutine(waiter->gameSeconds(1.0f));
    EXPECT_EQ(waiter->log, (std::vector<std::string>{"begin"}));  // runs at once up to the wait
    // 0.9 s falls short of the 1 s wait and 0.9 + 0.2 = 1.1 s is past it, which leaves room for
    // whole frame steps on both sides.
    runFor(0.9);
    EXPECT_EQ(waiter->log.size(), 1u);
    runFor(0.2);
    EXPECT_EQ(waiter->log.back(), "game");
}

TEST_F(Routines, TimeScaleZeroHoldsGameTimeButNotRealTime) {
    waiter->startRoutine(waiter->gameSeconds(0.5f));
    waiter->startRoutine(waiter->realSeconds(0.5f));
    // Both routines are already waiting when time freezes. The 2 s run ends the real-time wait but
    // brings the game-time one no nearer, so that one still needs its 0.5 s from the later
    // runFor(0.6).
    engine::Time::setTimeScale(0.0f);
    runFor(2.0);
    EXPECT_EQ(waiter->log, (std::vector<std::string>{"begin", "real"}));
    engine::Time::setTimeScale(1.0f);
    runFor(0.6);
    EXPECT_EQ(waiter->log.back(), "game");
}

TEST_F(Routines, NextFrameAndEndOfFrame) {
    frame();
    waiter->startRoutine(waiter->oneFrame());
    waiter->startRoutine(waiter->endOfFrame());
    frame();
    EXPECT_EQ(waiter->log, (std::vector<std::string>{"frames:1", "end"}));
}

TEST_F(Routines, UntilConditionIsCheckedEachFrame) {
    waiter->startRoutine(waiter->untilFlag());
    frames(3);
    EXPECT_TRUE(waiter->log.empty());
    waiter->flag = true;
    frame();
    EXPECT_EQ(waiter->log, (std::vector<std::string>{"until"}));
}

TEST_F(Routines, AwaitedRoutineRunsToTheEndBeforeItsCaller) {
    waiter->startRoutine(waiter->parent());
    runFor(0.6);
    // The parent adds no wait of its own, so the 0.5 s of the child is all that the 0.6 s run has
    // to cover.
    EXPECT_EQ(waiter->log, (std::vector<std::string>{"child", "parent"}));
    EXPECT_EQ(scene->routines().runningCount(), 0u);
}

TEST_F(Routines, StopByHandle) {
    auto h = waiter->startRoutine(waiter->forever());
    frames(2);
    EXPECT_TRUE(waiter->isRoutineRunning(h));
    waiter->stopRoutine(h);
    EXPECT_FALSE(waiter->isRoutineRunning(h));
    // Counted after the stop, so the ticks of the first two frames do not matter and three more
    // frames must add none.
    const auto ticks = waiter->log.size();
    frames(3);
    EXPECT_EQ(waiter->log.size(), ticks);
}

TEST_F(Routines, DeactivatingTheOwnerStopsRoutinesAndInvokes) {
    waiter->startRoutine(waiter->forever());
    bool called = false;
    waiter->invoke([&] { called = true; }, 0.1f);
    frame();
    // Off and on again with no frame between: switching the object back on does not revive what
    // was stopped. The 0.1 s call would have come due within the 0.5 s run below.
    waiter->gameObject().setActive(false);
    waiter->gameObject().setActive(true);
    const auto ticks = waiter->log.size();
    runFor(0.5);
    EXPECT_EQ(waiter->log.size(), ticks);
    EXPECT_FALSE(called);
    EXPECT_EQ(scene->routines().runningCount(), 0u);
    // Disabling the component alone does not stop them.
    waiter->startRoutine(waiter->forever());
    waiter->setEnabled(false);
    frames(2);
    // ticks still holds the count from before this second start, so a larger log means the new
    // routine ran while its component was disabled.
    EXPECT_GT(waiter->log.size(), ticks);
}

TEST_F(Routines, InvokeRunsInGameTimeAndCanBeCancelled) {
    int hits = 0;
    waiter->invoke([&] { ++hits; }, 0.5f);
    // Adds 100 rather than 1, so a cancelled call that ran anyway would show up as 101 and not
    // pass for the other one.
    const auto id = waiter->invoke([&] { hits += 100; }, 0.5f);
    waiter->cancelInvoke(id);
    engine::Time::setTimeScale(0.0f);
    runFor(1.0);
    EXPECT_EQ(hits, 0);
    engine::Time::setTimeScale(1.0f);
    runFor(0.6);
    EXPECT_EQ(hits, 1);
    EXPECT_FALSE(waiter->isInvoking());
}

TEST_F(Routines, DestroyedSceneFreesSuspendedRoutines) {
    waiter->startRoutine(waiter->forever());
    // Neither routine can finish before the scene goes, so both coroutine frames are still
    // suspended at the teardown.
    waiter->startRoutine(waiter->gameSeconds(100));
    tearDownScene();  // the sanitizer build checks nothing leaks
    SUCCEED();
}

}  // namespace

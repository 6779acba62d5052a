// The dispatcher on the virtual clock: queued actions at the next frame in order, delayed ones at
// the first frame at or after their time, actions queued by an action at the frame after, and a
// frame step that allocates nothing while nothing waits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/storage/LogCapture.h"
#include "game/ads/mediation/QuindarMediationEvents.h"
#include "game/events/AllocationCounter.h"
#include "support/SceneFixture.h"

namespace {

// Every test starts with a live dispatcher, because SetUp builds the scene first and then calls
// Initialize. Actions append to ran, so a test can check both which ones ran and in what order.
class QuindarMediationEventsTest : public testing_support::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        QuindarMediationEvents::Initialize();
        dispatcher = QuindarMediationEvents::Current();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on to use a
        // null dispatcher.
        ASSERT_NE(dispatcher, nullptr);
    }

    // Not owned here. It is fetched anew for each test, and the test that tears the scene down
    // asks Current() instead.
    QuindarMediationEvents* dispatcher = nullptr;
    std::vector<std::string> ran;
};

TEST_F(QuindarMediationEventsTest, InitializeMakesOneNamedDispatcher) {
    // SetUp has already made the dispatcher, so this is the second call and must leave the same
    // pointer in place.
    QuindarMediationEvents::Initialize();
    EXPECT_EQ(QuindarMediationEvents::Current(), dispatcher);
    EXPECT_EQ(dispatcher->gameObject().name(), "QuindarMediationEvents");
    EXPECT_TRUE(QuindarMediationEvents::isInitialized());
}

TEST_F(QuindarMediationEventsTest, TwoActionsQueuedInOneFrameRunAtTheNextFrameInOrder) {
    QuindarMediationEvents::QueueOnMainThread([this] { ran.push_back("first"); });
    QuindarMediationEvents::QueueOnMainThread([this] { ran.push_back("second"); });
    EXPECT_TRUE(ran.empty());
    frame();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
    // One more frame shows that actions leave the queue once run: a repeat would raise the count
    // from 2 to 4.
    frame();
    EXPECT_EQ(ran.size(), 2u);
}

TEST_F(QuindarMediationEventsTest, AnActionQueuedByAnActionWaitsForTheNextFrame) {
    QuindarMediationEvents::QueueOnMainThread([this] {
        ran.push_back("outer");
        QuindarMediationEvents::QueueOnMainThread([this] { ran.push_back("inner"); });
        // 0.01 s is shorter than a frame of 1/60 s, so this is due by the next frame too, yet it
        // must run after the undelayed inner action.
        QuindarMediationEvents::QueueOnMainThread([this] { ran.push_back("inner delayed"); }, 0.01f);
    });
    frame();
    EXPECT_EQ(ran, std::vector<std::string>{"outer"});
    frame();
    EXPECT_EQ(ran, (std::vector<std::string>{"outer", "inner", "inner delayed"}));
}

TEST_F(QuindarMediationEventsTest, ADelayedActionRunsAtTheFirstFrameAtOrAfterItsGameTime) {
    frame();  // the clock is at one frame
    const float queuedAt = engine::Time::time();
    // Negative means not run yet, since game time does not go below zero here.
    float ranAt = -1.0f;
    QuindarMediationEvents::QueueOnMainThread([&] { ranAt = engine::Time::time(); }, 0.5f);
    // 0.45 s is short of the 0.5 s delay; the further 0.1 s below takes the clock to about 0.55 s,
    // past it.
    runFor(0.45);
    EXPECT_LT(ranAt, 0.0f);
    runFor(0.1);
    ASSERT_GE(ranAt, queuedAt + 0.5f);
    EXPECT_LT(ranAt, queuedAt + 0.5f + 1.0f / 60.0f);
}

TEST_F(QuindarMediationEventsTest, DelayedActionsWaitWhileTheGameClockIsFrozen) {
    bool done = false;
    QuindarMediationEvents::QueueOnMainThread([&] { done = true; }, 0.1f);
    // Frames go on at time scale 0 but game time does not, so a full second of them must not use
    // up the 0.1 s delay.
    engine::Time::setTimeScale(0.0f);
    runFor(1.0);
    EXPECT_FALSE(done);
    engine::Time::setTimeScale(1.0f);
    runFor(0.2);
    EXPECT_TRUE(done);
}

TEST_F(QuindarMediationEventsTest, TheFrameStepAllocatesNothingWhenNothingWaits) {
    // Warm the lists up once, as a running game has.
    QuindarMediationEvents::QueueOnMainThread([] {});
    // The tiny delay sends this one down the delayed path, so both kinds of waiting action are
    // warmed up. The three frames then run both and leave nothing waiting.
    QuindarMediationEvents::QueueOnMainThread([] {}, 0.001f);
    frames(3);
    // The loop calls update directly, which keeps allocations by the rest of a scene frame out of
    // the count.
    const auto before = AllocationCounter::count();
    for (int i = 0; i < 10; ++i)
        dispatcher->update();
    EXPECT_EQ(AllocationCounter::count(), before);
}

TEST_F(QuindarMediationEventsTest, WithoutADispatcherAQueuedActionIsDroppedWithAWarning) {
    tearDownScene();
    EXPECT_EQ(QuindarMediationEvents::Current(), nullptr);
    EXPECT_FALSE(QuindarMediationEvents::isInitialized());
    // Capturing starts only after the teardown, so the single line counted below comes from the
    // queue call.
    LogCapture log;
    QuindarMediationEvents::QueueOnMainThread([] {});
    EXPECT_EQ(log.lines().size(), 1u);
}

}  // namespace

// Raw touch and key events become per-frame phases.
#include <gtest/gtest.h>

#include "engine/input/Input.h"

namespace {

using engine::Input;
using engine::TouchPhase;

// Touch and key calls only queue events; applyPending() turns them into the state of one frame,
// and the tests read that state after each call to it. Input is static and so shared by the whole
// process, which is why it is reset before and after each test: otherwise a held finger or key
// would carry over into the next one.
class InputPhases : public ::testing::Test {
protected:
    void SetUp() override { Input::reset(); }
    void TearDown() override { Input::reset(); }
};

TEST_F(InputPhases, HeldTouchGoesBeganStationaryMovedEnded) {
    Input::touchBegan(0, {100, 50});
    Input::applyPending();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Began);
    // No event came for the finger, so the touch moves on from Began by itself.
    Input::applyPending();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Stationary);
    Input::touchMoved(0, {120, 50});
    Input::applyPending();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Moved);
    Input::touchEnded(0, {120, 50});
    Input::applyPending();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
    // An ended touch can be read for one frame, and the next call drops it.
    Input::applyPending();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputPhases, TapWithinOneFrameShowsBothPhases) {
    Input::touchBegan(3, {10, 10});
    Input::touchEnded(3, {10, 10});
    Input::applyPending();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Began);
    // Both events were queued before the first call, but a touch shows one phase per frame. The
    // end is held back to this frame, so code that polls once a frame cannot miss the tap.
    Input::applyPending();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
    // Index 0 is the position among the current touches; the finger keeps the id 3 that came with
    // its events.
    EXPECT_EQ(Input::getTouch(0).fingerId, 3);
}

TEST_F(InputPhases, KeyEdgesLastOneFrame) {
    Input::keyEvent(engine::Key::Left, true);
    Input::applyPending();
    EXPECT_TRUE(Input::getKeyDown(engine::Key::Left));
    EXPECT_TRUE(Input::getKey(engine::Key::Left));
    // With no new event the key stays held, but its down edge is over.
    Input::applyPending();
    EXPECT_FALSE(Input::getKeyDown(engine::Key::Left));
    EXPECT_TRUE(Input::getKey(engine::Key::Left));
    Input::keyEvent(engine::Key::Left, false);
    Input::applyPending();
    EXPECT_TRUE(Input::getKeyUp(engine::Key::Left));
    EXPECT_FALSE(Input::getKey(engine::Key::Left));
}

}  // namespace

// The animation state machine on the virtual clock: bool parameters steer it, transitions
// cross-fade the clips, an overall speed of 0 holds it and exit times make states wait.
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/storage/LogCapture.h"
#include "support/SceneFixture.h"

namespace {

// Steers an Animator through bool parameters and checks which state it is in, how far its clip has
// run and where the model stands. Setting a bool moves nothing by itself: the next frame looks at
// the transitions, so tests set a condition and then run a frame. The fixture's clips hold the
// model at one x each (Run 0, Hit 10, Jump 20), which makes the position tell the state, or the
// mix of two during a fade.
constexpr double step = 0.05;

std::shared_ptr<engine::AnimationClip> clipAt(const char* name, float length, engine::WrapMode mode,
                                              float x) {
    auto clip = std::make_shared<engine::AnimationClip>(name, length, mode);
    // The empty path addresses the animator's own object, and the single key keeps x constant for
    // the whole clip.
    clip->addCurve("", engine::CurveProperty::Position, {{0.0f, {x, 0, 0}}});
    return clip;
}

// A racer-like machine: any state goes to Run, Hit or Jump by their bools; Jump returns to Run
// at its end.
class AnimatorTest : public testing_support::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        model = &scene->createObject("racer");
        animator = &model->addComponent<engine::Animator>();
        animator->addState("Run", clipAt("Run", 1.0f, engine::WrapMode::Loop, 0.0f));
        animator->addState("Hit", clipAt("Hit", 0.5f, engine::WrapMode::Once, 10.0f));
        animator->addState("Jump", clipAt("Jump", 1.0f, engine::WrapMode::Once, 20.0f));
        for (const char* p : {"run", "hit", "jump"})
            animator->addBool(p);
        // An empty source name means any state. Only the way into Run by its bool takes time (0.5
        // s); the other transitions switch at once.
        animator->addTransition("", "Run").when("run").withDuration(0.5f);
        animator->addTransition("", "Hit").when("hit").withDuration(0.0f);
        animator->addTransition("", "Jump").when("jump").withDuration(0.0f);
        animator->addTransition("Jump", "Run").atExitTime(1.0f).withDuration(0.0f);
        // No bool is set yet, so this frame leaves the machine in Run, the state added first.
        frame(step);
    }
    // Exactly one condition true at a time, as the racers drive it.
    void set(const char* condition) {
        for (const char* p : {"run", "hit", "jump"})
            animator->setBool(p, std::string_view(p) == condition);
    }
    void run(double seconds) { runFor(seconds, step); }
    float x() const { return model->transform().localPosition().x; }

    engine::GameObject* model = nullptr;
    engine::Animator* animator = nullptr;
};

TEST_F(AnimatorTest, TheMachineFollowsTheBoolParameters) {
    EXPECT_TRUE(animator->isInState("Run"));
    set("hit");
    EXPECT_TRUE(animator->getBool("hit"));
    EXPECT_TRUE(animator->isInState("Run"));  // the step comes with the next update
    frame(step);
    EXPECT_TRUE(animator->isInState("Hit"));
    EXPECT_FLOAT_EQ(x(), 10.0f);
    set("run");
    frame(step);
    EXPECT_TRUE(animator->isInTransition());
    EXPECT_EQ(animator->nextStateInfo().name, "Run");
    run(0.5);
    EXPECT_FALSE(animator->isInTransition());
    EXPECT_TRUE(animator->isInState("Run"));
    EXPECT_NEAR(x(), 0.0f, 1e-4f);
}

TEST_F(AnimatorTest, TransitionsCrossFadeTheClips) {
    set("hit");
    frame(step);
    set("run");
    struct Sample {
        double after;
        float x;
    };
    double elapsed = 0.0;
    // The next update begins the fade from Hit (x = 10) to Run (x = 0), which then takes 0.5 s.
    frame(step);
    EXPECT_TRUE(animator->isInTransition());
    // x = 10 * (1 - after / 0.5), so 0.1 s into the fade leaves 8. The frame that begins the fade
    // adds nothing to it, so the times count from there.
    for (const Sample s : {Sample{0.1, 8.0f}, Sample{0.25, 5.0f}, Sample{0.4, 2.0f}}) {
        run(s.after - elapsed);
        elapsed = s.after;
        EXPECT_NEAR(x(), s.x, 0.01f) << "after " << s.after;
    }
}

TEST_F(AnimatorTest, SpeedZeroHoldsTheMachine) {
    run(0.3);
    const float held = animator->currentStateInfo().normalizedTime;
    animator->setSpeed(0.0f);
    set("hit");
    // The bool set during the hold is kept, not lost: nothing reacts for 2 s, and the first frame
    // after the speed returns enters Hit.
    run(2.0);
    EXPECT_TRUE(animator->isInState("Run"));
    EXPECT_FLOAT_EQ(animator->currentStateInfo().normalizedTime, held);
    animator->setSpeed(1.0f);
    frame(step);
    EXPECT_TRUE(animator->isInState("Hit"));
}

TEST_F(AnimatorTest, OverallAndStateSpeedsScaleTime) {
    struct Case {
        float overall;
        float state;
        float normalizedAfterHalfASecond;
        float length;
    };
    // State speed shortens the reported length (a one-second clip at speed 2 lasts 0.5 s); overall
    // speed does not. The start frame already advances the clip, hence the extra 0.05 s in the
    // expected value: the last case comes to 1.0 + 0.05 * 1 * 2 = 1.1.
    for (const Case c : {Case{1.0f, 1.0f, 0.5f, 1.0f}, Case{2.0f, 1.0f, 1.0f, 1.0f},
                         Case{0.5f, 1.0f, 0.25f, 1.0f}, Case{1.0f, 2.0f, 1.0f, 0.5f}}) {
        auto& object = scene->createObject("m");
        auto& machine = object.addComponent<engine::Animator>();
        machine.addState("Run", clipAt("Run", 1.0f, engine::WrapMode::Loop, 0.0f), c.state);
        machine.setSpeed(c.overall);
        frame(step);  // start
        run(0.5);
        EXPECT_NEAR(machine.currentStateInfo().normalizedTime,
                    c.normalizedAfterHalfASecond + 0.05f * c.overall * c.state, 1e-3f)
            << c.overall << " x " << c.state;
        EXPECT_FLOAT_EQ(machine.currentStateInfo().length, c.length);
    }
}

TEST_F(AnimatorTest, ExitTimeWaitsForTheEndOfTheClip) {
    set("jump");
    frame(step);
    ASSERT_TRUE(animator->isInState("Jump"));
    // Left true, the bool could send the machine back into Jump once it has reached Run.
    animator->setBool("jump", false);
    run(0.9);
    EXPECT_TRUE(animator->isInState("Jump"));
    run(0.15);
    EXPECT_TRUE(animator->isInState("Run"));
}

TEST_F(AnimatorTest, AnExitTimeBelowOneComesRoundEachLoop) {
    auto& object = scene->createObject("bird");
    auto& machine = object.addComponent<engine::Animator>();
    machine.addState("Flap", clipAt("Flap", 1.0f, engine::WrapMode::Loop, 0.0f));
    machine.addState("Glide", clipAt("Glide", 1.0f, engine::WrapMode::Loop, 5.0f));
    machine.addBool("glide");
    machine.addTransition("Flap", "Glide").when("glide").atExitTime(0.5f).withDuration(0.0f);
    frame(step);
    run(0.7);  // past this loop's exit time
    machine.setBool("glide", true);
    run(0.7);  // normalized 1.4: the next exit time, 1.5, lies ahead
    EXPECT_TRUE(machine.isInState("Flap"));
    // These 0.15 s carry the clip over 1.5, the exit time in its second loop, where the waiting
    // bool takes effect.
    run(0.15);
    EXPECT_TRUE(machine.isInState("Glide"));
}

TEST_F(AnimatorTest, AnyStateDoesNotReenterTheStateItIsIn) {
    set("run");
    run(0.6);
    EXPECT_TRUE(animator->isInState("Run"));
    EXPECT_FALSE(animator->isInTransition());
    // Entering Run again would restart its time; 0.6 s of frames on top of the one in SetUp must
    // add up to more than 0.6.
    EXPECT_GT(animator->currentStateInfo().normalizedTime, 0.6f);
}

TEST_F(AnimatorTest, TheStateLengthIsKnownWhenAConditionIsSet) {
    set("hit");
    frame(step);
    const auto info = animator->currentStateInfo();
    EXPECT_EQ(info.name, "Hit");
    EXPECT_FLOAT_EQ(info.length, 0.5f);
    EXPECT_FALSE(info.loop);
}

TEST_F(AnimatorTest, UnknownNamesChangeNothingAndLog) {
    LogCapture log;
    animator->setBool("fly", true);
    EXPECT_FALSE(animator->getBool("fly"));
    animator->play("Fly");
    animator->addTransition("Fly", "Run");
    EXPECT_TRUE(animator->isInState("Run"));
    EXPECT_EQ(log.lines().size(), 3u);
}

TEST_F(AnimatorTest, PlayJumpsStraightToAState) {
    animator->play("Jump", 0.5f);
    EXPECT_TRUE(animator->isInState("Jump"));
    EXPECT_FLOAT_EQ(animator->currentStateInfo().normalizedTime, 0.5f);
    // No frame has run since play, so play itself must have put the pose on the model.
    EXPECT_FLOAT_EQ(x(), 20.0f);
}

}  // namespace

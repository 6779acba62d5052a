// The clip player on the virtual clock: times and speeds, wrap modes, cross-fade weights,
// rewind, and the poses that keyframed and procedural clips put on the model.
#include <gtest/gtest.h>

#include "engine/animation/Animation.h"
#include "engine/storage/LogCapture.h"
#include "support/SceneFixture.h"

namespace {

// Drives an Animation component in fixed frames of 0.05 s and reads back either the state of a
// clip (time, weight, playing) or the transform it posed. The fixture builds racer / Body / Wheel
// with the component on the racer, so curve paths such as Body/Wheel start below that object.
// Clips are added first, started by play or crossFade, and then moved on by frames; sample() poses
// without a frame.
constexpr double step = 0.05;  // frame length of these tests

class AnimationTest : public testing_support::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        auto& model = scene->createObject("racer");
        auto& body = scene->createObject("Body", &model.transform());
        wheel = &scene->createObject("Wheel", &body.transform()).transform();
        anim = &model.addComponent<engine::Animation>();
        // Off, so that no clip starts by itself on the first frame and each test decides what
        // plays; the bird further down leaves the default to see the opposite.
        anim->playAutomatically = false;
    }
    void run(double seconds) { runFor(seconds, step); }

    engine::Animation* anim = nullptr;
    engine::Transform* wheel = nullptr;
};

TEST_F(AnimationTest, LengthAndSpeedMoveTheNormalizedTime) {
    struct Case {
        float length;
        float speed;
        double seconds;
        float normalized;
    };
    // Normalized time is seconds times speed over length, and it keeps counting past the end of a
    // loop: 3 s at half speed in a one-second clip give 1.5, not 0.5.
    const Case cases[] = {
        {1.0f, 1.0f, 0.5, 0.5f}, {2.0f, 1.0f, 0.5, 0.25f}, {1.0f, 2.0f, 0.25, 0.5f},
        {1.0f, 0.0f, 0.5, 0.0f}, {1.0f, 0.5f, 3.0, 1.5f},  {0.5f, 1.0f, 1.0, 2.0f},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = "clip" + std::to_string(n++);
        anim->addClip(name, c.length, engine::WrapMode::Loop);
        anim->play(name);
        anim->state(name)->speed = c.speed;
        run(c.seconds);
        EXPECT_NEAR(anim->state(name)->normalizedTime(), c.normalized, 1e-3f)
            << "length " << c.length << " speed " << c.speed;
    }
}

TEST_F(AnimationTest, WrapModesDecideWhatHappensAtTheEnd) {
    struct Case {
        engine::WrapMode mode;
        bool playingAfter;
        float wheelX;  // pose 1.25 s into a one-second clip moving the wheel from 0 to 1
    };
    // At 1.25 s the clip is 0.25 s past its end. Loop starts over and stands at 0.25, PingPong
    // runs back from 1 to 0.75, and the other two hold the last key; of these, Once has stopped
    // while ClampForever still counts as playing.
    const Case cases[] = {
        {engine::WrapMode::Once, false, 1.0f},
        {engine::WrapMode::Loop, true, 0.25f},
        {engine::WrapMode::PingPong, true, 0.75f},
        {engine::WrapMode::ClampForever, true, 1.0f},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = "slide" + std::to_string(n++);
        anim->addClip(name, 1.0f, c.mode)
            .addCurve("Body/Wheel", engine::CurveProperty::Position, {{0.0f, {0, 0, 0}}, {1.0f, {1, 0, 0}}});
        anim->play(name);
        run(1.25);
        EXPECT_EQ(anim->isPlaying(name), c.playingAfter) << name;
        EXPECT_NEAR(wheel->localPosition().x, c.wheelX, 1e-3f) << name;
    }
}

TEST_F(AnimationTest, CrossFadeMovesTheWeightsOverTheFadeLength) {
    anim->addClip("Run", 1.0f, engine::WrapMode::Loop);
    anim->addClip("Turbo", 1.0f, engine::WrapMode::Loop);
    anim->play("Run");
    anim->crossFade("Turbo", 0.5f);
    struct Sample {
        double at;
        float run;
        float turbo;
    };
    double elapsed = 0.0;
    // The weights move linearly: 0.1 s into a fade of 0.5 s is a fifth, so Turbo has 0.2 and Run
    // 0.8. The last sample lies beyond the fade and shows that the weights then stay put.
    for (const Sample s : {Sample{0.1, 0.8f, 0.2f}, Sample{0.25, 0.5f, 0.5f}, Sample{0.4, 0.2f, 0.8f},
                           Sample{0.5, 0.0f, 1.0f}, Sample{1.0, 0.0f, 1.0f}}) {
        run(s.at - elapsed);
        elapsed = s.at;
        EXPECT_NEAR(anim->state("Run")->weight, s.run, 1e-3f) << "at " << s.at;
        EXPECT_NEAR(anim->state("Turbo")->weight, s.turbo, 1e-3f) << "at " << s.at;
    }
    // The faded-out clip stops; until then it counts as playing.
    EXPECT_FALSE(anim->isPlaying("Run"));
    EXPECT_TRUE(anim->isPlaying("Turbo"));
}

TEST_F(AnimationTest, CrossFadeBlendsThePoses) {
    anim->addClip("Left", 1.0f, engine::WrapMode::Loop)
        .addCurve("Body/Wheel", engine::CurveProperty::Position, {{0.0f, {-2, 0, 0}}});
    anim->addClip("Right", 1.0f, engine::WrapMode::Loop)
        .addCurve("Body/Wheel", engine::CurveProperty::Position, {{0.0f, {2, 0, 0}}});
    anim->play("Left");
    run(step);
    EXPECT_NEAR(wheel->localPosition().x, -2.0f, 1e-4f);
    // One key makes a constant pose, so x shows the weights alone: halfway through the fade, 0.5 *
    // -2 + 0.5 * 2 = 0.
    anim->crossFade("Right", 1.0f);
    run(0.5);
    EXPECT_NEAR(wheel->localPosition().x, 0.0f, 1e-3f);
    run(0.5);
    EXPECT_NEAR(wheel->localPosition().x, 2.0f, 1e-3f);
}

TEST_F(AnimationTest, RotationKeysTurnAWheelAllTheWayRound) {
    // 0 and 360 degrees are the same orientation, so a blend between two quaternions would leave
    // the wheel still. The checks at a quarter and a half turn need the angles themselves to be
    // interpolated.
    anim->addClip("Spin", 1.0f, engine::WrapMode::Loop)
        .addCurve("Body/Wheel", engine::CurveProperty::Rotation, {{0.0f, {0, 0, 0}}, {1.0f, {360, 0, 0}}});
    anim->play("Spin");
    run(0.25);
    const glm::vec3 quarter = wheel->localRotation() * glm::vec3(0, 0, 1);
    EXPECT_NEAR(quarter.y, -1.0f, 1e-3f);  // +90 degrees about X tips forward down
    run(0.25);
    EXPECT_NEAR((wheel->localRotation() * glm::vec3(0, 0, 1)).z, -1.0f, 1e-3f);
}

TEST_F(AnimationTest, ProceduralClipsGetClipTimeAndWeight) {
    float seenTime = -1.0f;
    float seenWeight = -1.0f;
    anim->addClip("Bounce", 2.0f, engine::WrapMode::Loop)
        .setSampler([&](engine::Transform& root, float t, float w) {
            seenTime = t;
            seenWeight = w;
            root.setLocalPosition({0.0f, std::abs(std::sin(t * 3.14159f)), 0.0f});
        });
    anim->play("Bounce");
    // 2.5 s in a two-second loop wrap to 0.5 s: the sampler gets seconds within the clip, not a
    // normalized time, and sin(0.5 * pi) lifts the root to 1.
    run(2.5);
    EXPECT_NEAR(seenTime, 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(seenWeight, 1.0f);
    EXPECT_NEAR(anim->transform().localPosition().y, 1.0f, 1e-3f);
}

TEST_F(AnimationTest, RewindAndPlayKeepOrResetTheTime) {
    anim->addClip("Run", 1.0f, engine::WrapMode::Loop);
    anim->addClip("Hit", 1.0f, engine::WrapMode::Once);
    anim->play("Run");
    run(0.4);
    anim->play("Run");  // already playing: goes on
    EXPECT_NEAR(anim->state("Run")->time, 0.4f, 1e-3f);
    anim->rewind("Run");
    EXPECT_EQ(anim->state("Run")->time, 0.0f);
    // Without this run the time would still be 0 from the rewind, and the zero checked after Hit
    // starts would prove nothing about play.
    run(0.3);
    anim->play("Hit");  // stops the others
    EXPECT_FALSE(anim->isPlaying("Run"));
    EXPECT_EQ(anim->state("Run")->time, 0.0f);
    anim->stop();
    EXPECT_FALSE(anim->isPlaying());
}

TEST_F(AnimationTest, SamplePosesWithoutAdvancing) {
    anim->addClip("Slide", 1.0f)
        .addCurve("Body/Wheel", engine::CurveProperty::Scale, {{0.0f, {1, 1, 1}}, {1.0f, {3, 3, 3}}});
    anim->play("Slide");
    // Halfway between scale 1 and 3 is 2. No frame runs in this test, so the pose can only come
    // from sample().
    anim->state("Slide")->setNormalizedTime(0.5f);
    anim->sample();
    EXPECT_NEAR(wheel->localScale().x, 2.0f, 1e-4f);
    EXPECT_NEAR(anim->state("Slide")->normalizedTime(), 0.5f, 1e-6f);
}

TEST_F(AnimationTest, AFrozenGameClockHoldsTheClips) {
    anim->addClip("Run", 1.0f, engine::WrapMode::Loop);
    anim->play("Run");
    run(0.2);
    engine::Time::setTimeScale(0.0f);
    // A whole second of frames adds nothing while the time scale is 0, so the clip stays at its
    // 0.2 s.
    run(1.0);
    EXPECT_NEAR(anim->state("Run")->time, 0.2f, 1e-3f);
}

TEST_F(AnimationTest, TheDefaultClipPlaysByItselfOnStart) {
    auto& other = scene->createObject("bird").addComponent<engine::Animation>();
    // The clip added first is the default, so Flap starts and Glide does not.
    other.addClip("Flap", 0.5f, engine::WrapMode::Loop);
    other.addClip("Glide", 0.5f, engine::WrapMode::Loop);
    frame(step);
    EXPECT_TRUE(other.isPlaying("Flap"));
    EXPECT_FALSE(other.isPlaying("Glide"));
}

TEST_F(AnimationTest, UnknownClipNamesChangeNothingAndLogOnce) {
    anim->addClip("Run", 1.0f, engine::WrapMode::Loop);
    anim->play("Run");
    LogCapture log;
    EXPECT_FALSE(anim->play("Fly"));
    EXPECT_FALSE(anim->crossFade("Fly", 0.2f));
    EXPECT_EQ(anim->state("Fly"), nullptr);
    EXPECT_TRUE(anim->isPlaying("Run"));
    EXPECT_EQ(log.lines().size(), 2u);
}

TEST_F(AnimationTest, AMissingChildIsReportedAndTheRestStillPlays) {
    LogCapture log;
    anim->addClip("Run", 1.0f, engine::WrapMode::Loop)
        .addCurve("Body/Tail", engine::CurveProperty::Position, {{0.0f, {0, 1, 0}}})
        .addCurve("Body/Wheel", engine::CurveProperty::Position, {{0.0f, {0, 2, 0}}});
    anim->play("Run");
    // Ten frames pose the clip, yet the missing Body/Tail may cost one line only, so the report
    // must not be repeated per frame.
    run(0.5);
    EXPECT_FLOAT_EQ(wheel->localPosition().y, 2.0f);
    EXPECT_EQ(log.lines().size(), 1u);
}

// Sizing the poses ahead (as pooled models do when they are built) binds nothing yet: the rest pose is
// the one the model has at its first pose, a missing child is reported then, and curves added after
// the sizing still play.
TEST_F(AnimationTest, ReservedPosesAreStillBoundAtTheFirstPose) {
    LogCapture log;
    auto& lift = anim->addClip("Lift", 1.0f, engine::WrapMode::Loop);
    lift.addCurve("Body/Wheel", engine::CurveProperty::Position, {{0.0f, {0, 4, 0}}})
        .addCurve("Body/Tail", engine::CurveProperty::Position, {{0.0f, {0, 1, 0}}});
    anim->reservePoses();
    EXPECT_TRUE(log.lines().empty());

    wheel->setLocalPosition({3, 0, 0});  // where the model stands when it is first used
    lift.addCurve("Body/Wheel", engine::CurveProperty::Scale, {{0.0f, {2, 2, 2}}});
    // With no other clip playing, the fade blends with the rest pose. At weight 0.5 that gives x =
    // (3 + 0) / 2 = 1.5, y = (0 + 4) / 2 = 2 and scale (1 + 2) / 2 = 1.5.
    anim->crossFade("Lift", 1.0f);
    run(0.5);
    // Half the clip's weight on a rest pose read now, not when the poses were sized.
    EXPECT_NEAR(wheel->localPosition().x, 1.5f, 1e-3f);
    EXPECT_NEAR(wheel->localPosition().y, 2.0f, 1e-3f);
    EXPECT_NEAR(wheel->localScale().x, 1.5f, 1e-3f);
    EXPECT_EQ(log.lines().size(), 1u) << "the missing child, once";
}

}  // namespace

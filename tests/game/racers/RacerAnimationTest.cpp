// The racer's animation on the virtual clock, for both back-ends: the clip (clip player) or the
// condition (state machine) each race event leads to, the return from a hit after the hit clip,
// cross-fades, the slow motion at time-out, and pause and resume.
#include <gtest/gtest.h>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationState.h"
#include "engine/animation/Animator.h"
#include "game/core/GameplayData.h"
#include "game/events/EventManager.h"
#include "game/racers/OpponentLegacyAnimation.h"
#include "game/racers/OpponentNodalAnimation.h"
#include "game/racers/PlayerLegacyAnimation.h"
#include "game/racers/PlayerNodalAnimation.h"
#include "support/SceneFixture.h"

namespace {

// One name serves three times: as the clip, as the state and, with its first letter lowered, as
// the bool parameter. The literal list in trueConditions() repeats the lowered forms, so a clip
// added here needs its entry there too.
const char* const clipNames[] = {"Run", "SlipSteam", "Hit", "Turbo", "TimeOut", "Dead", "Jump"};

// Each test builds its racer through legacyRacer() or nodalRacer(), raises race events and then
// reads the clips or the conditions. The reading helpers follow clips or machine without a null
// check, so the matching builder has to be called first.
class RacerAnimationTest : public testing_support::SceneFixture {
protected:
    // The race state is set after the reset so that it stays Racing. The tests need that state, as
    // a hit, for one, starts nothing during the time-out.
    void SetUp() override {
        SceneFixture::SetUp();
        GameplayData::reset();
        GameplayData::GameplayState = RaceState::Racing;
    }
    // GameplayData is static and outlives the scene. Resetting it here keeps a state set by one
    // test, such as TimeOut, from reaching the next test in the process.
    void TearDown() override {
        SceneFixture::TearDown();
        GameplayData::reset();
    }

    // A model with every clip; "Hit" lasts half a second and holds its end, the others loop.
    PlayerLegacyAnimation& legacyRacer() {
        // The object is inactive while it is put together and is switched on only when the clips
        // and anim are in place, so the animation component starts on a complete model.
        engine::GameObject& racer = scene->createObject("racer");
        racer.setActive(false);
        clips = &racer.addComponent<engine::Animation>();
        // Without this the clip player could start a clip by itself, and a test could no longer
        // tell that the race event did it.
        clips->playAutomatically = false;
        for (const char* name : clipNames)
            clips->addClip(
                name, std::string(name) == "Hit" ? 0.5f : 1.0f,
                std::string(name) == "Hit" ? engine::WrapMode::ClampForever : engine::WrapMode::Loop);
        auto& animation = racer.addComponent<PlayerLegacyAnimation>();
        animation.anim = clips;
        racer.setActive(true);
        return animation;
    }

    // Gives each clip a state, a bool and a transition into the state that is taken while the bool
    // is true, with a blend of 0.1 s. Unlike in legacyRacer(), "Hit" loops here, so its end has to
    // come from the animation component and not from a clip that stops.
    PlayerNodalAnimation& nodalRacer() {
        engine::GameObject& racer = scene->createObject("racer");
        racer.setActive(false);
        machine = &racer.addComponent<engine::Animator>();
        for (const char* name : clipNames) {
            std::string parameter = name;
            // Only the first letter changes: "Run" gives "run" and "SlipSteam" gives "slipSteam".
            parameter[0] = static_cast<char>(std::tolower(parameter[0]));
            auto clip = std::make_shared<engine::AnimationClip>(
                name, std::string(name) == "Hit" ? 0.5f : 1.0f, engine::WrapMode::Loop);
            machine->addState(name, clip);
            machine->addBool(parameter);
            machine->addTransition("", name).when(parameter).withDuration(0.1f);
        }
        auto& animation = racer.addComponent<PlayerNodalAnimation>();
        animation.anim = machine;
        racer.setActive(true);
        return animation;
    }

    // During a cross-fade two clips play at once, so the one with at least half the weight counts.
    // If two stand at exactly 0.5, the later one in clipNames wins; if none reaches it, the result
    // is empty.
    std::string playingClip() const {
        std::string found;
        for (const char* name : clipNames)
            if (clips->isPlaying(name) && clips->state(name)->weight >= 0.5f) found = name;
        return found;
    }
    // Returns all the true parameters, in the order of the list. Comparing the result with a list
    // of one name therefore also proves that the other six are false.
    std::vector<std::string> trueConditions() const {
        std::vector<std::string> found;
        for (const char* name : {"run", "slipSteam", "hit", "turbo", "timeOut", "dead", "jump"})
            if (machine->getBool(name)) found.emplace_back(name);
        return found;
    }
    float speedOf(const char* clip) const { return clips->state(clip)->speed; }

    // Points into the current scene, which owns the component. After tearDownScene() it must not
    // be used until legacyRacer() has set it again; the same goes for machine and nodalRacer().
    engine::Animation* clips = nullptr;
    engine::Animator* machine = nullptr;
};

// One table drives the tests of both back-ends, so a new row has to hold for the clip player and
// the state machine alike.
struct EventCase {
    const char* name;
    // A plain function pointer, which a lambda converts to only if it captures nothing.
    void (*raise)();
    const char* clip;       // clip player: the clip playing a second later
    float speed;            // its speed
    const char* condition;  // state machine: the one true parameter
};

// The two hit rows differ only in their first two flags: the head-on one leads to "Hit", the side
// one leaves the racer in "Run". Turbo is the one row whose clip runs at double speed.
const EventCase eventCases[] = {
    {"slipstream", [] { EventManager::OnEnableSlipSteam(); }, "SlipSteam", 1.0f, "slipSteam"},
    {"turbo", [] { EventManager::OnEnableTurbo(); }, "Turbo", 2.0f, "turbo"},
    {"head-on hit", [] { EventManager::OnPlayerHit(true, false, glm::vec3(0.0f), nullptr); }, "Hit", 1.0f,
     "hit"},
    {"side hit", [] { EventManager::OnPlayerHit(false, true, glm::vec3(0.0f), nullptr); }, "Run", 1.0f,
     "run"},
    {"jump", [] { EventManager::OnJumpStart(); }, "Jump", 1.0f, "jump"},
    {"death", [] { EventManager::OnRaceDead(4.0f); }, "Dead", 1.0f, "dead"},
};

// Each case gets a new scene and racer. The events are static, so a racer left over from the case
// before would answer them too, and its clip state would carry over.
TEST_F(RacerAnimationTest, EachRaceEventStartsItsClip) {
    for (const EventCase& c : eventCases) {
        SCOPED_TRACE(c.name);
        legacyRacer();
        c.raise();
        // A longer wait would fail the head-on case, because "Hit" lasts half a second and "Run"
        // fades in after it.
        frames(30);  // half a second: the cross-fade is over
        EXPECT_EQ(playingClip(), c.clip);
        EXPECT_FLOAT_EQ(speedOf(c.clip), c.speed);
        tearDownScene();
        scene = std::make_unique<engine::Scene>(clock);
    }
}

TEST_F(RacerAnimationTest, EachRaceEventSetsItsOneCondition) {
    for (const EventCase& c : eventCases) {
        SCOPED_TRACE(c.name);
        auto& animation = nodalRacer();
        c.raise();
        // No frame has run since the event, so the handler itself must have switched the
        // conditions.
        EXPECT_EQ(trueConditions(), std::vector<std::string>{c.condition});
        EXPECT_EQ(animation.lastCondition, c.condition);
        frames(30);
        // After 30 frames the half-second hit is just about over and the machine may already have
        // left "Hit", so that case is let through. The other states must have been reached, as
        // their blend takes only 0.1 s.
        EXPECT_TRUE(machine->isInState(c.clip) || std::string(c.clip) == "Hit")
            << machine->currentStateName();
        tearDownScene();
        scene = std::make_unique<engine::Scene>(clock);
    }
}

// The checks fall at 0.45 s, inside the 0.5 s clip; at 0.55 s, where "Run" must be partly faded
// in; and at 1.05 s, where the fade is over.
TEST_F(RacerAnimationTest, AHitReturnsToTheRunWithACrossFadeAfterTheHitClip) {
    legacyRacer();
    EventManager::OnPlayerHit(true, false, glm::vec3(0.0f), nullptr);
    runFor(0.45);
    EXPECT_EQ(playingClip(), "Hit");
    runFor(0.1);  // the half-second clip is over: "Run" fades in
    EXPECT_TRUE(clips->isPlaying("Run"));
    EXPECT_GT(clips->state("Run")->weight, 0.0f);
    EXPECT_LT(clips->state("Run")->weight, 1.0f);
    runFor(0.5);
    EXPECT_EQ(playingClip(), "Run");
    // During the time-out a hit starts nothing.
    GameplayData::GameplayState = RaceState::TimeOut;
    // Only the state was changed and no time-out event was raised, so "Run" is still the clip to
    // expect. A hit let through would show as "Hit" here.
    EventManager::OnPlayerHit(true, false, glm::vec3(0.0f), nullptr);
    runFor(0.2);
    EXPECT_EQ(playingClip(), "Run");
}

// The slipstream begins during the turbo and is never ended, so the end of the turbo must not fall
// back to "Run".
TEST_F(RacerAnimationTest, ATurboEndingWhileSlipstreamingKeepsTheSlipstreamClip) {
    legacyRacer();
    EventManager::OnEnableTurbo();
    runFor(0.5);
    EventManager::OnEnableSlipSteam();
    runFor(0.5);
    EventManager::OnDisableTurbo();
    runFor(0.5);
    EXPECT_EQ(playingClip(), "SlipSteam");
}

TEST_F(RacerAnimationTest, TheTimeOutWindsTheClipDownAndAPauseHoldsIt) {
    auto& animation = legacyRacer();
    EventManager::OnRaceTimeOut();
    // The first step of 0.02 is taken within the event itself, before a frame has run.
    EXPECT_FLOAT_EQ(speedOf("TimeOut"), 3.0f - 0.02f);
    frames(60);
    // The step in the event and one in each of the 60 frames make 61, so the speed is 3.0 - 1.22 =
    // 1.78.
    EXPECT_NEAR(speedOf("TimeOut"), 3.0f - 0.02f * 61, 1e-3f);
    EXPECT_TRUE(animation.isSlowMotionRunning());
    // A pause sets the speed to 0, below the end speed, so the slow motion ends at its next step.
    EventManager::OnPause(false);
    frames(2);
    EXPECT_FLOAT_EQ(speedOf("TimeOut"), 0.0f);
    EXPECT_FALSE(animation.isSlowMotionRunning());
    EventManager::OnResume();
    // If the slow motion were still alive, these 30 frames would take off another 0.6 and leave
    // 1.18 instead of 1.78.
    frames(30);
    EXPECT_NEAR(speedOf("TimeOut"), 3.0f - 0.02f * 61, 1e-3f) << "the speed saved at the pause stays";
}

TEST_F(RacerAnimationTest, AContinueSoonAfterTheTimeOut) {
    // The clip player starts "Run" but lets the slow motion go on winding it down...
    legacyRacer();
    EventManager::OnRaceTimeOut();
    frames(30);  // "Run" has faded out; the slow motion is a quarter through
    GameplayData::GameplayState = RaceState::Racing;
    EventManager::OnSaveMe();
    // From 3.0 down to 0.5 takes 125 steps of 0.02, so 230 frames in all are more than enough. The
    // last step may land just under 0.5, which is why the check allows down to 0.45.
    frames(200);
    EXPECT_EQ(playingClip(), "Run");
    EXPECT_LE(speedOf("Run"), 0.5f);
    EXPECT_GT(speedOf("Run"), 0.45f);
    tearDownScene();
    scene = std::make_unique<engine::Scene>(clock);
    // ...the state machine stops it and gives the machine its speed back.
    nodalRacer();
    EventManager::OnRaceTimeOut();
    EXPECT_FLOAT_EQ(machine->speed(), 3.0f - 0.02f);
    frames(10);
    EventManager::OnSaveMe();
    EXPECT_FLOAT_EQ(machine->speed(), 1.0f);
    // Checks that the slow motion has really stopped: if it went on from 1.0, ten more steps would
    // leave 0.8.
    frames(10);
    EXPECT_FLOAT_EQ(machine->speed(), 1.0f);
    EXPECT_EQ(trueConditions(), std::vector<std::string>{"run"});
}

// Here the pause acts on the speed of the machine, while the clip player keeps a speed for each
// clip. After the resume the machine is back at 1, even with the turbo on.
TEST_F(RacerAnimationTest, TheStateMachinePausesAsAWhole) {
    nodalRacer();
    EventManager::OnEnableTurbo();
    EventManager::OnPause(true);
    EXPECT_FLOAT_EQ(machine->speed(), 0.0f);
    EventManager::OnResume();
    EXPECT_FLOAT_EQ(machine->speed(), 1.0f);
}

// Sets up one opponent for each back-end, both listening to the same event. The transform passed
// with the event decides which of them reacts.
TEST_F(RacerAnimationTest, OnlyTheOpponentHitFromBehindStumbles) {
    engine::GameObject& first = scene->createObject("first");
    auto& firstClips = first.addComponent<engine::Animation>();
    firstClips.addClip("Run", 1.0f, engine::WrapMode::Loop);
    firstClips.addClip("Hit", 0.4f, engine::WrapMode::ClampForever);
    first.addComponent<OpponentLegacyAnimation>().anim = &firstClips;
    engine::GameObject& second = scene->createObject("second");
    machine = &second.addComponent<engine::Animator>();
    for (const char* name : {"Run", "Hit"}) {
        machine->addState(name, std::make_shared<engine::AnimationClip>(name, 0.4f, engine::WrapMode::Loop));
        std::string parameter = name;
        parameter[0] = static_cast<char>(std::tolower(parameter[0]));
        machine->addBool(parameter);
        machine->addTransition("", name).when(parameter).withDuration(0.0f);
    }
    auto& secondAnimation = second.addComponent<OpponentNodalAnimation>();
    secondAnimation.anim = machine;
    // No race start is raised in this test, so both opponents are put into their run by hand, this
    // one here and the first through its clip player.
    secondAnimation.run(false);
    firstClips.play("Run");
    frame();

    EventManager::OnOpponentHit(false, glm::vec3(0.0f), &first.transform());  // a side hit: nothing
    EXPECT_FALSE(firstClips.isPlaying("Hit"));
    EventManager::OnOpponentHit(true, glm::vec3(0.0f), &first.transform());
    EXPECT_TRUE(firstClips.isPlaying("Hit"));
    // The second opponent heard the same event but was not the one named in it.
    EXPECT_FALSE(machine->getBool("hit"));
    // The hit takes 0.4 s, which leaves 0.4 s for the fade. "Hit" must then have stopped
    // altogether, not just have lost its weight.
    runFor(0.8);  // the hit's length, then the cross-fade back
    EXPECT_FALSE(firstClips.isPlaying("Hit"));
    EXPECT_TRUE(firstClips.isPlaying("Run"));

    EventManager::OnOpponentHit(true, glm::vec3(0.0f), &second.transform());
    EXPECT_TRUE(machine->getBool("hit"));
    // Just longer than the 0.4 s hit, after which the two conditions must have changed places
    // again.
    runFor(0.5);
    EXPECT_TRUE(machine->getBool("run"));
    EXPECT_FALSE(machine->getBool("hit"));
}

}  // namespace

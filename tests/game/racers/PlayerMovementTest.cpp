// The player's racer on real bodies: race start, lane changes under the force model, lane orders
// during a change, touches, the target speed, the dead band, time-out and continue, and pauses.
#include <gtest/gtest.h>

#include <cmath>

#include "game/racers/PlayerInput.h"
#include "game/racers/RacerFixture.h"
#include "game/racers/WheelGameplay.h"

namespace racers_test {
namespace {

// Checks how orders become motion: an event sets NewLane, the force model moves the body over
// fixed steps of 0.02 s, and CurrentLane follows once the racer arrives. Speed runs the same way,
// from a target speed and an acceleration to the body's velocity. Some tests drive the whole path
// through events, others call one stage directly to check its rules alone. Game state and events
// are set separately, so a test that needs both sets both. The touch tests put the input component
// in front of the same path.
class PlayerMovement : public RacerFixture {
protected:
    void SetUp() override {
        RacerFixture::SetUp();
        makePlayer();
        startRace();
    }
    // Lane orders are dropped in the first 0.1 s of a race (the ramp-contact time starts at 0).
    void pastRaceStart() { steps(6); }
    // Drives until the racer is on its target lane and has settled there.
    void settle() {
        ASSERT_TRUE(stepUntil([&] { return !player->IsChangingLane(); }, 500));
        // The lane counts as reached while some sideways speed is left; 0.8 s more lets the lane
        // grip take it out.
        steps(40);
    }
};

TEST_F(PlayerMovement, RaceStartsInTheMiddleAtFifteen) {
    // Read before the test makes any step, so the start speed can be compared exactly.
    EXPECT_EQ(velocity(), glm::vec3(0.0f, 0.0f, 15.0f));
    EXPECT_EQ(player->CurrentLane(), Lane::Middle());
    EXPECT_EQ(player->NewLane(), Lane::Middle());
    EXPECT_TRUE(player->running);
    EXPECT_EQ(player->targetSpeed, 50.0f);
    EXPECT_EQ(player->accelChangeLaneX, 380.0f);
    // Accelerates toward the target and holds it within the dead band.
    runFor(8.0, step);
    // From 15 at 20 per second the racer needs 1.75 s to reach 50, and the rest of the 8 s shows
    // that it holds. The last push adds at most 0.4, which ends inside the band from 50 to 51
    // where no force acts.
    EXPECT_GE(velocity().z, 49.5f);
    EXPECT_LE(velocity().z, 51.0f);
}

TEST_F(PlayerMovement, LaneChangeReachesTheLaneAndSettles) {
    pastRaceStart();
    for (Lane* target :
         {Lane::MiddleRight(), Lane::Right(), Lane::MiddleRight(), Lane::Middle(), Lane::MiddleLeft()}) {
        // Each order goes to a neighbouring lane, and the list turns round at Right, so both
        // directions are covered.
        EventManager::OnPlayerChangeLane(target);
        EXPECT_EQ(player->NewLane(), target);
        settle();
        EXPECT_EQ(player->CurrentLane(), target);
        EXPECT_LT(std::fabs(x() - target->Pos()), player->deltaOnLane) << "lane " << target->Pos();
        EXPECT_LT(std::fabs(velocity().x), 0.05f);
    }
}

// On its lane the racer points straight down the road, in the outer lanes as in the inner ones:
// the body's turn follows the sideways speed, which the lane grip takes to zero.
TEST_F(PlayerMovement, OnItsLaneTheRacerPointsStraightAhead) {
    pastRaceStart();
    for (Lane* target : {Lane::MiddleLeft(), Lane::Left(), Lane::MiddleLeft(), Lane::Middle(),
                         Lane::MiddleRight(), Lane::Right()}) {
        EventManager::OnPlayerChangeLane(target);
        settle();
        const glm::vec3 heading = player->transform().rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
        // The interpolated rotation is the one between two physics steps, so it is checked apart
        // from the simulated one: either could lag behind while the other is straight.
        const glm::vec3 drawn = body().interpolatedRotation() * glm::vec3(0.0f, 0.0f, 1.0f);
        // The angle of the forward vector in the ground plane, without regard to its side. Half a
        // degree allows a sideways part of about 0.009 for a forward part of 1.
        EXPECT_LT(glm::degrees(std::atan2(std::fabs(heading.x), heading.z)), 0.5f)
            << "lane " << target->Pos();
        EXPECT_LT(glm::degrees(std::atan2(std::fabs(drawn.x), drawn.z)), 0.5f) << "lane " << target->Pos();
    }
}

TEST_F(PlayerMovement, SecondOrderCountsOnlyNearTheTarget) {
    player->forceChangeLane(Lane::MiddleRight());  // under way from Middle
    struct Case {
        float bodyX;
        bool taken;
    };
    // MiddleRight lies at 3.5. An order is taken at 3.0, which is 0.5 away, and at 3.9, which is
    // 0.4 past it; 2.9 and 4.1 are both 0.6 away and the order is lost. Nearness counts on both
    // sides of the target.
    const Case cases[] = {{0.5f, false}, {2.9f, false}, {3.0f, true},
                          {3.4f, true},  {3.9f, true},  {4.1f, false}};
    for (const Case& c : cases) {
        // An order that was taken has moved the target to Right, so every case sets it back first.
        player->forceChangeLane(Lane::MiddleRight());
        player->transform().setPosition({c.bodyX, 0.0f, 0.0f});
        // Called directly and not through the event, so the dropping of orders at the race start
        // plays no part here.
        player->changeLane(Lane::Right());
        EXPECT_EQ(player->NewLane(), c.taken ? Lane::Right() : Lane::MiddleRight()) << "at x " << c.bodyX;
    }
}

TEST_F(PlayerMovement, AnOrderDuringAChangeIsLostFarAndRetargetsNear) {
    pastRaceStart();
    EventManager::OnPlayerChangeLane(Lane::MiddleRight());
    // After 0.04 s the racer has hardly left the middle and is still far from its target.
    steps(2);
    ASSERT_TRUE(player->IsChangingLane());
    EventManager::OnPlayerInputKey(InputAction::Right);  // far from the target: dropped
    EXPECT_EQ(player->NewLane(), Lane::MiddleRight());
    ASSERT_TRUE(
        stepUntil([&] { return std::fabs(Lane::MiddleRight()->Pos() - x()) <= player->deltaNearLane; }));
    EventManager::OnPlayerInputKey(InputAction::Right);  // near: the racer goes on to Right
    // The new target is one lane beyond the old target, not beyond the lane the racer came from.
    EXPECT_EQ(player->NewLane(), Lane::Right());
    settle();
    EXPECT_EQ(player->CurrentLane(), Lane::Right());
    EXPECT_LT(std::fabs(x() - 7.0f), player->deltaOnLane);
}

TEST_F(PlayerMovement, LaneOrdersRightAfterARampAreDropped) {
    GameplayData::RaceTime = 5.0f;
    // 0.05 s before the current race time, so inside the 0.1 s in which a ramp contact blocks
    // orders.
    player->hitRampTime = 4.95f;
    EventManager::OnPlayerChangeLane(Lane::MiddleLeft());
    EXPECT_EQ(player->NewLane(), Lane::Middle());
    GameplayData::TutorialActive = true;  // the tutorial takes them all the same
    EventManager::OnPlayerChangeLane(Lane::MiddleLeft());
    EXPECT_EQ(player->NewLane(), Lane::MiddleLeft());
    GameplayData::TutorialActive = false;
    player->forceChangeLane(Lane::Middle());
    // Now 0.11 s after the ramp contact, just past the block.
    GameplayData::RaceTime = 5.06f;
    EventManager::OnPlayerChangeLane(Lane::MiddleLeft());
    EXPECT_EQ(player->NewLane(), Lane::MiddleLeft());
}

TEST_F(PlayerMovement, TargetSpeedTermsAndCaps) {
    struct Case {
        const char* what;
        bool hit, changing, turbo;
        int combo;
        RaceState state;
        float expected;
    };
    // The base is 50; a hit takes 10, each combo step adds 5 and turbo adds 40. Hit and combo 2
    // give 50 - 10 + 10 = 50. Combo 20 would give 150 and is cut to 100, while turbo raises the
    // cap to 140. In TimeOut and Dead the result is 0 whatever else is set.
    const Case cases[] = {
        {"normal", false, false, false, 0, RaceState::Racing, 50.0f},
        {"hit", true, false, false, 0, RaceState::Racing, 40.0f},
        {"combo 3", false, false, false, 3, RaceState::Racing, 65.0f},
        {"hit and combo 2", true, false, false, 2, RaceState::Racing, 50.0f},
        {"turbo", false, false, true, 0, RaceState::Racing, 90.0f},
        {"lane change, capped", false, true, false, 0, RaceState::Racing, 100.0f},
        {"combo 20, capped", false, false, false, 20, RaceState::Racing, 100.0f},
        {"turbo and lane change, turbo cap", false, true, true, 0, RaceState::Racing, 140.0f},
        {"time-out", false, true, true, 5, RaceState::TimeOut, 0.0f},
        {"dead", false, false, false, 0, RaceState::Dead, 0.0f},
    };
    for (const Case& c : cases) {
        player->hitOn = c.hit;
        // Only the target lane moves, the body stays in the middle: a target of Right therefore
        // counts as changing and a target of Middle does not.
        player->forceChangeLane(c.changing ? Lane::Right() : Lane::Middle());
        GameplayData::IsTurboEnabled = c.turbo;
        GameplayData::ComboAmount = c.combo;
        GameplayData::GameplayState = c.state;
        player->updateTargetSpeed();
        EXPECT_EQ(player->targetSpeed, c.expected) << c.what;
    }
}

TEST_F(PlayerMovement, TurboAccelerationStopsInTheTurbosLastSeconds) {
    GameplayData::IsTurboEnabled = true;
    player->updateAcceleration();
    EXPECT_EQ(player->accelFw, 100.0f);
    // IsTurboEnabled stays on during the ending, so the ending flag has to win over it; the
    // acceleration falls from 100 to the normal 20.
    GameplayData::IsTurboEnding = true;
    player->updateAcceleration();
    EXPECT_EQ(player->accelFw, 20.0f);
}

TEST_F(PlayerMovement, DeadBandAboveTheTarget) {
    struct Case {
        float vz, afterOneStep;
    };
    // Target 50: below it +20 * 0.02; within 1 above nothing; from 51 on -50 * 0.02.
    const Case cases[] = {{40.0f, 40.4f},   {50.0f, 50.4f}, {50.5f, 50.5f},
                          {50.99f, 50.99f}, {51.0f, 50.0f}, {60.0f, 59.0f}};
    for (const Case& c : cases) {
        // Every case starts from a speed set by hand, so the results do not build on each other.
        // Exactly 50 is still pushed, to 50.4, and would then rest in the band; 51 is braked by 1,
        // down to 50.
        body().setVelocity({0.0f, 0.0f, c.vz});
        steps(1);
        EXPECT_NEAR(velocity().z, c.afterOneStep, 1e-3f) << "from " << c.vz;
    }
}

TEST_F(PlayerMovement, TimeOutCoastsToAStopAndAContinueReturnsToTheNearestLane) {
    runFor(4.0, step);
    EventManager::OnPlayerChangeLane(Lane::MiddleRight());
    steps(5);  // mid-change when the time runs out
    // The target speed goes by the state, which makes it 0 here, so the event alone would not
    // cover the whole time-out.
    GameplayData::GameplayState = RaceState::TimeOut;
    EventManager::OnRaceTimeOut();
    EXPECT_FALSE(player->running);
    runFor(8.0, step);
    EXPECT_LT(velocity().z, 0.5f);
    EXPECT_LT(std::fabs(velocity().x), 0.01f);
    // No lane force: the racer stays where the lateral coast left it, between the lanes.
    const float xCoasted = x();
    steps(50);
    EXPECT_NEAR(x(), xCoasted, 1e-3f);
    // The time-out leaves the unfinished target in place, so a continue has to choose the lane
    // anew from where the body stands.
    EXPECT_EQ(player->NewLane(), Lane::MiddleRight());

    struct Case {
        float bodyX;
        Lane* lane;
    };
    // Lanes are 3.5 apart. 1.75 is halfway between 0 and 3.5, and -5.25 halfway between -7 and
    // -3.5; both ties go to the lane further left. 1.76 is already nearer to 3.5, and 6.0 is 1
    // from Right but 2.5 from MiddleRight.
    const Case cases[] = {
        {1.75f, Lane::Middle()}, {1.76f, Lane::MiddleRight()}, {-5.25f, Lane::Left()}, {6.0f, Lane::Right()}};
    for (const Case& c : cases) {
        player->transform().setPosition({c.bodyX, 0.0f, player->transform().position().z});
        EventManager::OnSaveMe();
        EXPECT_TRUE(player->running);
        EXPECT_EQ(player->NewLane(), c.lane) << "from x " << c.bodyX;
    }
    // Back in Racing before the racer drives on, since the target speed would stay 0 in TimeOut.
    GameplayData::GameplayState = RaceState::Racing;
    player->transform().setPosition({1.75f, 0.0f, player->transform().position().z});
    EventManager::OnAbortRaceTimeOut();
    settle();
    EXPECT_EQ(player->CurrentLane(), Lane::Middle());
    EXPECT_LT(std::fabs(x()), player->deltaOnLane);
    // settle() runs at least 40 steps, or 0.8 s. At 20 per second that gives about 16 from a
    // standstill, so 10 leaves a margin.
    EXPECT_GT(velocity().z, 10.0f);
}

TEST_F(PlayerMovement, HardPauseFreezesAndResumeRestoresTheVelocity) {
    runFor(2.0, step);
    EventManager::OnPlayerChangeLane(Lane::MiddleLeft());
    steps(3);
    // Taken in the middle of a lane change, so the saved velocity has a sideways part that must
    // come back as well.
    const glm::vec3 before = velocity();
    const glm::vec3 where = player->transform().position();
    GameplayData::GameplayState = RaceState::Pause;
    // The argument chooses the kind of pause: false freezes the body at once, true brakes it
    // first.
    EventManager::OnPause(false);
    EXPECT_TRUE(body().isKinematic());
    steps(50);
    EXPECT_EQ(player->transform().position(), where);
    GameplayData::GameplayState = RaceState::Racing;
    EventManager::OnResume();
    EXPECT_FALSE(body().isKinematic());
    // Exact equality, checked before any step: the old velocity is put back as it was and not
    // built up again.
    EXPECT_EQ(velocity(), before);
    steps(5);
    EXPECT_GT(player->transform().position().z, where.z);
}

TEST_F(PlayerMovement, SmoothPauseBrakesThenFreezesAndResumeGivesTheSpeedBack) {
    runFor(3.0, step);
    const glm::vec3 before = velocity();
    EventManager::OnPause(true);  // the race stays in Racing
    EXPECT_TRUE(player->smoothingPause);
    steps(10);
    EXPECT_LT(velocity().z, before.z * 0.6f);
    EXPECT_FALSE(body().isKinematic());
    ASSERT_TRUE(stepUntil([&] { return body().isKinematic(); }, 500));
    EXPECT_FALSE(player->smoothingPause);
    const glm::vec3 where = player->transform().position();
    steps(20);
    EXPECT_EQ(player->transform().position(), where);
    EventManager::OnResume();
    // What comes back is the speed from before the braking, not the low speed at which the body
    // was frozen.
    EXPECT_EQ(velocity(), before);

    // Resumed while still braking: the routine ends and the racer drives on at once.
    EventManager::OnPause(true);
    steps(5);
    EventManager::OnResume();
    EXPECT_FALSE(player->smoothingPause);
    // Two seconds in which a braking routine that had survived the resume could still freeze the
    // body.
    steps(100);
    EXPECT_FALSE(body().isKinematic());

    // Begun while not running: frozen on its first step.
    player->running = false;
    EventManager::OnPause(true);
    // No step lies between the event and this check, so the freeze happens within the call.
    EXPECT_TRUE(body().isKinematic());
    EventManager::OnResume();
}

TEST_F(PlayerMovement, EndRaceStopsTheRacer) {
    runFor(1.0, step);
    EventManager::OnEndRace();
    EXPECT_FALSE(player->running);
    // Exactly zero with no step in between: the event stops the body itself and does not leave it
    // to coast.
    EXPECT_EQ(velocity(), glm::vec3(0.0f));
}

// The hard pause freezes the body; nothing resumes it when the race ends meanwhile (quitting
// from a pause), so the next race must drive it again.
TEST_F(PlayerMovement, ARaceEndedInAHardPauseLeavesTheNextRaceDriving) {
    runFor(1.0, step);
    GameplayData::GameplayState = RaceState::Pause;
    EventManager::OnPause(false);
    ASSERT_TRUE(body().isKinematic());
    EventManager::OnEndRace();
    GameplayData::GameplayState = RaceState::Offgame;

    startRace();
    // Forces do not move a kinematic body, so a new race has to release it before the racer can
    // accelerate.
    EXPECT_FALSE(body().isKinematic());
    const float z = player->transform().position().z;
    runFor(1.0, step);
    EXPECT_GT(player->transform().position().z, z + 15.0f) << "at least its start speed of 15";
}

TEST_F(PlayerMovement, WheelsSpinByTheForwardSpeedPerFrame) {
    auto* wheel = player->transform().find("Model")->find("WheelFL");
    ASSERT_NE(wheel, nullptr);
    ASSERT_NE(wheel->gameObject().getComponent<WheelGameplay>(), nullptr);
    body().setVelocity({0.0f, 0.0f, 30.0f});
    const glm::quat start = wheel->localRotation();
    frame(1.0 / 120.0);  // no physics step in this frame: the speed stays 30
    // The inverse of the start rotation leaves only the turn made during this frame, in the
    // wheel's own axes.
    const float turned = glm::degrees(glm::angle(glm::inverse(start) * wheel->localRotation()));
    // A speed of 30 turns the wheel by 30 degrees in one frame, whatever its length. Counted per
    // second, this frame of 1/120 s would give only 0.25.
    EXPECT_NEAR(turned, 30.0f, 0.01f);
    const glm::vec3 axis = glm::axis(glm::inverse(start) * wheel->localRotation());
    // The sign of the axis depends on the direction of spin, so only its line along x is checked.
    EXPECT_NEAR(std::fabs(axis.x), 1.0f, 1e-4f);
}

// Touches on the left or right half become lane requests.
class PlayerTouches : public PlayerMovement {
protected:
    void SetUp() override {
        PlayerMovement::SetUp();
        input = &scene->createObject("Input").addComponent<PlayerInput>();
        input->deltaSensitive = settings.deltaSensitive;
        // A frame for the new component to start before the first touch; anything recorded up to
        // then is dropped.
        frame(step);
        recorder->clear();
    }
    PlayerInput* input = nullptr;
};

TEST_F(PlayerTouches, MiddleColumnCountsAsLeft) {
    struct Case {
        float x;
        Lane* order;
    };
    // 400 is the last position that counts as left. 400.5 already counts as right, so the fraction
    // is not cut off before the comparison.
    const Case cases[] = {{0.0f, Lane::MiddleLeft()},
                          {400.0f, Lane::MiddleLeft()},
                          {400.5f, Lane::MiddleRight()},
                          {401.0f, Lane::MiddleRight()},
                          {799.0f, Lane::MiddleRight()}};
    for (const Case& c : cases) {
        recorder->clear();
        // The requested lane depends on the racer's target, so every case starts from the middle
        // again.
        player->forceChangeLane(Lane::Middle());
        engine::Input::touchBegan(0, {c.x, 100.0f});
        frame(step);
        engine::Input::touchEnded(0, {c.x, 100.0f});
        frame(step);
        // The touch lasted two frames, one begun and one ended, so a single order shows that the
        // end of a touch sends none.
        ASSERT_EQ(recorder->laneOrders.size(), 1u) << "at x " << c.x;
        EXPECT_EQ(recorder->laneOrders[0], c.order) << "at x " << c.x;
    }
}

TEST_F(PlayerTouches, HeldTouchSweepsToTheEdgeAfterTheSensitivityDelay) {
    engine::Input::touchBegan(0, {700.0f, 100.0f});
    frame(step);
    EXPECT_EQ(recorder->laneOrders.size(), 1u);  // the Began frame
    steps(5);                                    // stationary, within deltaSensitive: nothing more
    EXPECT_EQ(recorder->laneOrders.size(), 1u);
    runFor(3.0, step);
    EXPECT_GT(recorder->laneOrders.size(), 10u);  // every frame once held long enough
    // The repeated requests include many that arrive far from the target and are dropped. Those
    // that arrive near it move the target on, lane by lane, until Right, where it stays.
    EXPECT_EQ(player->NewLane(), Lane::Right());
    EXPECT_EQ(player->CurrentLane(), Lane::Right());
    EXPECT_LT(std::fabs(x() - 7.0f), player->deltaOnLane);
    engine::Input::touchEnded(0, {700.0f, 100.0f});
    frame(step);
    recorder->clear();
    steps(5);
    EXPECT_TRUE(recorder->laneOrders.empty());
}

TEST_F(PlayerTouches, DraggedTouchCountsEveryFrameAndTutorialBlocks) {
    engine::Input::touchBegan(0, {100.0f, 100.0f});
    frame(step);
    for (int i = 0; i < 3; ++i) {
        engine::Input::touchMoved(0, {100.0f + 2.0f * static_cast<float>(i + 1), 100.0f});
        frame(step);
    }
    // One order for the frame the touch began and one for each of the three moved frames. Unlike a
    // resting finger, a moving one does not wait for the sensitivity delay.
    EXPECT_EQ(recorder->laneOrders.size(), 4u);
    engine::Input::touchEnded(0, {110.0f, 100.0f});
    frame(step);

    struct Case {
        TutorialState state;
        bool left, right;
    };
    const Case cases[] = {{TutorialState::BlockInput, false, false},
                          {TutorialState::WaitInputLeft, true, false},
                          {TutorialState::WaitInputRight, false, true},
                          {TutorialState::FreeInput, true, true}};
    for (const Case& c : cases) {
        // The state holds until the next one is set, so both touches below run under it.
        EventManager::OnStartTutorialState(c.state);
        for (float at : {100.0f, 700.0f}) {
            recorder->clear();
            engine::Input::touchBegan(0, {at, 100.0f});
            frame(step);
            engine::Input::touchEnded(0, {at, 100.0f});
            frame(step);
            // 100 lies on the left half and 700 on the right, which picks the column of the table.
            // WaitInputLeft, for example, expects one order at 100 and none at 700.
            EXPECT_EQ(recorder->laneOrders.size(), (at < 400.0f ? c.left : c.right) ? 1u : 0u)
                << "state " << static_cast<int>(c.state) << " at " << at;
        }
    }
}

TEST_F(PlayerTouches, NoRequestsWhilePaused) {
    // Only the state is set and no pause event is sent, so the input component has to look at the
    // state itself.
    GameplayData::GameplayState = RaceState::Pause;
    engine::Input::touchBegan(0, {100.0f, 100.0f});
    frame(step);
    EXPECT_TRUE(recorder->laneOrders.empty());
    engine::Input::touchEnded(0, {100.0f, 100.0f});
    frame(step);
}

}  // namespace
}  // namespace racers_test

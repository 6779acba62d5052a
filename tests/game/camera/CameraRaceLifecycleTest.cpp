// The race camera across a race's life: a new race start resets everything the last race left,
// pausing freezes the camera, nothing moves outside a race or before the start has placed it.
#include <gtest/gtest.h>

#include "tests/game/camera/CameraFixture.h"

namespace camera_test {
namespace {

class CameraRaceLifecycleTest : public CameraFixture {};

TEST_F(CameraRaceLifecycleTest, NewRaceStartResetsWhatTheLastRaceLeft) {
    camera->distToPlayerIni = 12.0f;
    startRaceAndSettle();
    // A busy end of race: calming down after a hit, a ramp widening and a turbo shake under way.
    GameplayData::ComboAmount = 5;
    GameplayData::IsTurboEnabled = true;
    EventManager::OnEnableTurbo();
    drive(300, 1.0f);
    GameplayData::ComboAmount = 0;
    GameplayData::IsTurboEnding = true;
    EventManager::OnJumpRamp();
    EventManager::OnCameraShake();
    drive(10, 1.0f);
    ASSERT_TRUE(camera->jumpRamp);
    ASSERT_TRUE(camera->zoomAfterHit);

    // The race ends, the state is back to off-game, and the next race starts somewhere else.
    GameplayData::reset();
    GameplayData::RaceTime = 0.0f;
    moveRacerTo({-3.5f, 0.0f, -16.0f});
    startRace();
    EXPECT_FLOAT_EQ(camera->speedDeltaPos, 0.0f);
    EXPECT_TRUE(camera->iniRace);
    EXPECT_FALSE(camera->zoomAfterHit);
    EXPECT_FALSE(camera->jumpRamp);
    EXPECT_FLOAT_EQ(camera->jumpRampT, 0.0f);
    EXPECT_FLOAT_EQ(camera->distToPlayer, 12.0f);
    EXPECT_FLOAT_EQ(camera->heightToPlayer, 4.0f);
    EXPECT_FLOAT_EQ(camera->fov, 60.0f);
    EXPECT_FLOAT_EQ(camera->rotation, 10.0f);
    EXPECT_EQ(cameraAt(), glm::vec3(-3.5f, 4.0f, -28.0f));
    EXPECT_NEAR(camera->transform().eulerAngles().x, 10.0f, 1e-3f);
    EXPECT_FLOAT_EQ(lens().fieldOfView, 60.0f);
}

TEST_F(CameraRaceLifecycleTest, NothingMovesOutsideARaceOrWhilePaused) {
    struct Case {
        const char* name;
        RaceState state;
        bool racer;
        bool moves;
    };
    const Case cases[] = {
        {"racing", RaceState::Racing, true, true},
        {"time out: the racer coasts on", RaceState::TimeOut, true, true},
        {"dead, waiting for a continue", RaceState::Dead, true, true},
        {"paused", RaceState::Pause, true, false},
        {"off-game after the race", RaceState::Offgame, false, false},
        {"off-game with a racer still set", RaceState::Offgame, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameplayData::reset();
        startRaceAndSettle();
        GameplayData::ComboAmount = 1;
        GameplayData::GameplayState = c.state;
        GameplayData::Player = c.racer ? racer : nullptr;
        const glm::vec3 before = cameraAt();
        const float dist = camera->distToPlayer, fov = camera->fov;
        drive(10, 1.0f);
        EXPECT_EQ(cameraAt() != before, c.moves);
        EXPECT_EQ(camera->distToPlayer != dist, c.moves);
        EXPECT_EQ(camera->fov != fov, c.moves);
        EXPECT_EQ(lens().fieldOfView != fov, c.moves);
    }
}

TEST_F(CameraRaceLifecycleTest, PauseFreezesAndResumeGoesOnFromThere) {
    startRaceAndSettle();
    GameplayData::ComboAmount = 1;
    steps(20);
    GameplayData::GameplayState = RaceState::Pause;
    const float dist = camera->distToPlayer;
    steps(100);
    EXPECT_FLOAT_EQ(camera->distToPlayer, dist);
    GameplayData::GameplayState = RaceState::Racing;
    steps(1);
    EXPECT_NEAR(camera->distToPlayer, dist + 0.05f, 1e-4f);
}

TEST_F(CameraRaceLifecycleTest, RacingWithoutARaceStartLeavesTheCameraAlone) {
    // The race state says racing, but this camera never saw a StartRace.
    camera->transform().setPosition({1.0f, 2.0f, 3.0f});
    GameplayData::Player = racer;
    GameplayData::GameplayState = RaceState::Racing;
    GameplayData::ComboAmount = 1;
    drive(20, 1.0f);
    EXPECT_EQ(cameraAt(), glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_FLOAT_EQ(camera->distToPlayer, 0.0f);
}

TEST_F(CameraRaceLifecycleTest, DisabledBeforeThePlacementFrameTheCameraStaysPut) {
    camera->transform().setPosition({1.0f, 2.0f, 3.0f});
    GameplayData::Player = racer;
    GameplayData::GameplayState = RaceState::Racing;
    raiseStartRace();
    camera->setEnabled(false);
    steps(5);
    EXPECT_EQ(cameraAt(), glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_FALSE(camera->isFollowing());

    // Enabled again, it waits for the next race start and follows from then on.
    camera->setEnabled(true);
    steps(5);
    EXPECT_EQ(cameraAt(), glm::vec3(1.0f, 2.0f, 3.0f));
    raiseStartRace();
    steps(1);
    EXPECT_TRUE(camera->isFollowing());
    EXPECT_EQ(cameraAt(), glm::vec3(0.0f, 4.0f, -10.0f));
}

TEST_F(CameraRaceLifecycleTest, EventsReachOnlyAnEnabledCamera) {
    startRaceAndSettle();
    camera->setEnabled(false);
    EventManager::OnCameraShake();
    EventManager::OnJumpRamp();
    EventManager::OnEnableTurbo();
    EXPECT_FALSE(camera->zoomAfterHit);
    EXPECT_FALSE(camera->jumpRamp);
    EXPECT_EQ(camera->shakeSpeed, 0.0f);
    camera->setEnabled(true);
    EventManager::OnCameraShake();
    EXPECT_TRUE(camera->zoomAfterHit);
}

TEST_F(CameraRaceLifecycleTest, WithoutAnEngineCameraOnlyTheTransformFollows) {
    CameraFollow& bare = scene->createObject("Bare Camera").addComponent<CameraFollow>();
    tune(bare);
    EXPECT_EQ(bare.cam, nullptr);
    startRaceAndSettle();
    GameplayData::ComboAmount = 1;
    drive(10, 1.0f);
    EXPECT_EQ(bare.transform().position(), cameraAt());
    EXPECT_FLOAT_EQ(bare.fov, camera->fov);
}

}  // namespace
}  // namespace camera_test

// The race camera on ramp jumps: for a while after a ramp the speed-up pulls the camera back and up
// much faster; the landing shakes it and selects the quick calm-down.
#include <gtest/gtest.h>

#include "tests/game/camera/CameraFixture.h"

namespace camera_test {
namespace {

class CameraJumpTest : public CameraFixture {};

TEST_F(CameraJumpTest, RampWidensFasterWhileSpeedingUp) {
    struct Case {
        const char* name;
        bool ramp;
        int combo;
        float dist, height, fov, rotation;  // after 4 steps
        float distAfter14;
    };
    const Case cases[] = {
        // Ramp steps 0.5 and 0.2; field of view and pitch keep their usual steps.
        {"ramp jump with its combos", true, 20, 12.0f, 4.8f, 60.2f, 10.2f, 14.0f},
        {"combo without a ramp", false, 1, 10.2f, 4.2f, 60.2f, 10.2f, 10.7f},
        {"ramp without a speed-up", true, 0, 10.0f, 4.0f, 60.0f, 10.0f, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameplayData::reset();
        startRaceAndSettle();
        if (c.ramp) EventManager::OnJumpRamp();
        GameplayData::ComboAmount = c.combo;
        steps(4);
        EXPECT_NEAR(camera->distToPlayer, c.dist, 1e-3f);
        EXPECT_NEAR(camera->heightToPlayer, c.height, 1e-3f);
        EXPECT_NEAR(camera->fov, c.fov, 1e-3f);
        EXPECT_NEAR(camera->rotation, c.rotation, 1e-3f);
        steps(10);
        EXPECT_NEAR(camera->distToPlayer, c.distAfter14, 1e-3f);
    }
}

TEST_F(CameraJumpTest, WideningLastsItsDurationOfRaceTime) {
    startRaceAndSettle();
    GameplayData::RaceTime = 30.0f;
    EventManager::OnJumpRamp();
    EXPECT_TRUE(camera->jumpRamp);
    EXPECT_FLOAT_EQ(camera->jumpRampT, 30.0f);

    // The race clock stands still (a tutorial, say): the widening holds.
    GameplayData::GameplayState = RaceState::TimeOut;
    steps(200);
    EXPECT_TRUE(camera->jumpRamp);

    GameplayData::GameplayState = RaceState::Racing;
    int held = 0;
    while (camera->jumpRamp && held < 1000) {
        steps(1);
        ++held;
    }
    // Cleared in the first step that finds more than 2 s gone.
    EXPECT_NEAR(held, 101, 1);
    EXPECT_GT(GameplayData::RaceTime - 30.0f, 2.0f);

    // After the widening a new speed-up climbs at the usual step again.
    GameplayData::ComboAmount = 1;
    const float dist = camera->distToPlayer;
    steps(1);
    EXPECT_NEAR(camera->distToPlayer, dist + 0.05f, 1e-4f);
}

TEST_F(CameraJumpTest, LandingShakesAndCalmsDownQuickly) {
    startRaceAndSettle();
    EventManager::OnJumpRamp();
    GameplayData::ComboAmount = 20;
    steps(60);
    EXPECT_FLOAT_EQ(camera->distToPlayer, 14.0f);
    // Landing: the combo has run out in the air, the racer raises CameraShake.
    GameplayData::ComboAmount = 0;
    EventManager::OnCameraShake();
    drive(3, 1.0f);
    EXPECT_NEAR(cameraAt().x, 0.3f, 1e-4f);
    EXPECT_NEAR(camera->distToPlayer, 14.0f - 3 * 0.05f, 1e-4f);
    EXPECT_TRUE(camera->zoomAfterHit);
}

}  // namespace
}  // namespace camera_test

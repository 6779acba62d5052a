// The race camera's shake: a hit swings it sideways between two bounds for a set time, a turbo for
// as long as the turbo runs; afterwards it is back on the centre line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/game/camera/CameraFixture.h"

namespace camera_test {
namespace {

// What the camera's X did over a run of steps.
struct Swing {
    int movedSteps = 0;  // steps in which the camera moved sideways
    float left = 0.0f, right = 0.0f;
    int flips = 0;  // changes of direction
    float endX = 0.0f;
};

class CameraShakeTest : public CameraFixture {
protected:
    Swing watch(int count) {
        Swing swing;
        float lastX = cameraAt().x, lastMove = 0.0f;
        for (int i = 0; i < count; ++i) {
            drive(1, 1.0f);
            const float x = cameraAt().x;
            if (x != lastX) ++swing.movedSteps;
            swing.left = std::min(swing.left, x);
            swing.right = std::max(swing.right, x);
            const float move = x - lastX;
            if (move * lastMove < 0.0f) ++swing.flips;
            if (move != 0.0f) lastMove = move;
            lastX = x;
        }
        swing.endX = lastX;
        return swing;
    }
};

TEST_F(CameraShakeTest, HitSwingsBetweenTheBoundsForItsDurationThenRests) {
    startRaceAndSettle();
    EventManager::OnCameraShake();
    EXPECT_EQ(camera->shakeMaxDisplacement, 0.5f);
    EXPECT_EQ(camera->shakeSpeed, 0.1f);
    const Swing swing = watch(30);
    // 0.5 s at 0.02 s a step, then one step back onto the centre line.
    EXPECT_GE(swing.movedSteps, 24);
    EXPECT_LE(swing.movedSteps, 26);
    EXPECT_EQ(swing.endX, 0.0f);
    EXPECT_GE(swing.right, 0.5f - 1e-4f);
    EXPECT_LE(swing.right, 0.6f + 1e-4f) << "overshoots the bound by one step at most";
    EXPECT_LE(swing.left, -0.5f + 1e-4f);
    EXPECT_GE(swing.left, -0.6f - 1e-4f);
    EXPECT_GE(swing.flips, 2);

    const Swing after = watch(50);
    EXPECT_EQ(after.movedSteps, 0) << "resting on the centre line once the shake is over";
    EXPECT_EQ(cameraAt(), glm::vec3(0.0f, 4.0f, racer->transform().position().z - 10.0f));
}

TEST_F(CameraShakeTest, ShakeStepsBySpeedPerPhysicsStep) {
    startRaceAndSettle();
    EventManager::OnCameraShake();
    const float expected[] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.4f, 0.3f};
    for (float x : expected) {
        drive(1, 1.0f);
        EXPECT_NEAR(cameraAt().x, x, 1e-4f);
    }
}

TEST_F(CameraShakeTest, TurboShakesForAsLongAsTheTurboRuns) {
    startRaceAndSettle();
    GameplayData::IsTurboEnabled = true;
    EventManager::OnEnableTurbo();
    EXPECT_EQ(camera->shakeDuration, 0.0f);
    const Swing during = watch(500);  // ten seconds
    EXPECT_EQ(during.movedSteps, 500);
    EXPECT_NEAR(during.right, 0.2f, 0.05f + 1e-4f);
    EXPECT_NEAR(during.left, -0.2f, 0.05f + 1e-4f);
    EXPECT_GT(during.flips, 50);

    GameplayData::IsTurboEnabled = false;
    const Swing after = watch(10);
    EXPECT_LE(after.movedSteps, 1);
    EXPECT_EQ(after.endX, 0.0f);
}

TEST_F(CameraShakeTest, HitDuringTurboKeepsTheTurboShakeAndSelectsTheQuickCalmDown) {
    startRaceAndSettle();
    GameplayData::IsTurboEnabled = true;
    EventManager::OnEnableTurbo();
    steps(300);
    // The turbo's last seconds: the camera is already calming down.
    GameplayData::IsTurboEnding = true;
    steps(10);
    EventManager::OnCameraShake();
    EXPECT_TRUE(camera->zoomAfterHit);
    EXPECT_EQ(camera->shakeMaxDisplacement, 0.2f) << "the turbo shake goes on";
    EXPECT_EQ(camera->shakeSpeed, 0.05f);
    const float dist = camera->distToPlayer;
    const Swing swing = watch(10);
    EXPECT_EQ(swing.movedSteps, 10);
    EXPECT_NEAR(camera->distToPlayer, dist - 10 * 0.05f, 1e-3f) << "after-hit calm-down";

    // The turbo is over: its shake ends with it, a hit shake that started during it is not replayed.
    GameplayData::IsTurboEnabled = GameplayData::IsTurboEnding = false;
    const Swing after = watch(10);
    EXPECT_LE(after.movedSteps, 1);
    EXPECT_EQ(after.endX, 0.0f);
}

// A head-on hit punches the camera toward the racer and widens it for a moment; a turbo does not.
TEST_F(CameraShakeTest, AHitPunchesTheCameraTowardTheRacerForAMoment) {
    startRaceAndSettle();
    const float restBehind = racer->transform().position().z - cameraAt().z;
    const float restFov = camera->fov;
    EventManager::OnCameraShake();
    drive(1, 1.0f);
    const float behindAtBlow = racer->transform().position().z - cameraAt().z;
    EXPECT_LT(behindAtBlow, restBehind - 0.5f * camera->punchDistance);
    const engine::Camera* lens = camera->getComponent<engine::Camera>();
    ASSERT_NE(lens, nullptr);
    const float fovAtBlow = lens->fieldOfView;
    EXPECT_GT(fovAtBlow, restFov + 0.5f * camera->punchFov);
    drive(20, 1.0f);  // 0.4 s: the punch is over
    EXPECT_EQ(camera->punchStrength(), 0.0f);

    GameplayData::IsTurboEnabled = true;
    EventManager::OnCameraShake();
    EXPECT_EQ(camera->punchStrength(), 0.0f);
}

}  // namespace
}  // namespace camera_test

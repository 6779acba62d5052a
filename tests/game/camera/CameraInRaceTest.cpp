// The race camera driven by the real race state machine: a turbo from three turbo items, a ramp
// jump's combos, and the end of the race, with the racer driving on at its normal speed.
#include <gtest/gtest.h>

#include "game/camera/CameraFollow.h"
#include "tests/game/camera/CameraFixture.h"
#include "tests/game/race/RaceFixture.h"

namespace camera_test {
namespace {

class CameraInRaceTest : public race_test::RaceFixture {
protected:
    void SetUp() override {
        RaceFixture::SetUp();
        camera = &addMainCamera(*scene);
    }
    // Frames of one physics step each while the racer drives at 50 units a second.
    void driveFor(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / step + 0.5f); ++i) {
            racer->transform().setPosition(racer->transform().position() + glm::vec3(0.0f, 0.0f, 1.0f));
            frame(step);
        }
    }
    float sideways() const { return camera->transform().position().x; }

    CameraFollow* camera = nullptr;
};

TEST_F(CameraInRaceTest, TurboZoomsAndShakesThenCalmsDownInItsLastSeconds) {
    race_test::RaceTuning s;
    s.turboDuration = 10.0f;
    startRace(s);
    driveFor(11.0f);  // past the follow ramp-in
    ASSERT_FALSE(camera->iniRace);

    for (int i = 0; i < 3; ++i)
        EventManager::OnTakeTurbo(nullptr);
    ASSERT_TRUE(GameplayData::IsTurboEnabled);
    driveFor(6.9f);  // the field of view takes 4 s at 0.05 a step
    EXPECT_FLOAT_EQ(camera->distToPlayer, 14.0f);
    EXPECT_FLOAT_EQ(camera->fov, 70.0f);
    EXPECT_NE(sideways(), 0.0f);

    // The last 3 seconds: calming down already, still shaking.
    driveFor(0.5f);
    ASSERT_TRUE(GameplayData::IsTurboEnding);
    EXPECT_LT(camera->distToPlayer, 14.0f);
    float maxSide = 0.0f;
    for (int i = 0; i < 50; ++i) {
        driveFor(step);
        maxSide = std::max(maxSide, std::abs(sideways()));
    }
    EXPECT_GT(maxSide, 0.1f);

    driveFor(3.0f);
    ASSERT_FALSE(GameplayData::IsTurboEnabled);
    driveFor(0.1f);
    EXPECT_EQ(sideways(), 0.0f) << "the shake ends with the turbo";
    const glm::vec3 at = racer->transform().position();
    EXPECT_NEAR(camera->transform().position().z, at.z - camera->distToPlayer, 1e-3f);
}

TEST_F(CameraInRaceTest, RampCombosWidenTheCameraAndTheRaceEndStopsIt) {
    startRace();
    driveFor(11.0f);
    EventManager::OnJumpRamp();
    EventManager::OnAddCombo(GameplayData::MaxCombos);  // what the racer adds on a ramp
    driveFor(0.2f);
    EXPECT_FLOAT_EQ(camera->distToPlayer, 14.0f) << "ramp steps: 0.5 a step";

    EventManager::OnEndRace();
    const glm::vec3 stopped = camera->transform().position();
    driveFor(1.0f);
    EXPECT_EQ(camera->transform().position(), stopped) << "off-game: nothing follows";
}

}  // namespace
}  // namespace camera_test

// The race camera's follow: placed behind the racer at the race start, then gliding onto its goal
// behind the racer on the road's centre line as the follow speed ramps up; pitch and lens values.
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "tests/game/camera/CameraFixture.h"

namespace camera_test {
namespace {

class CameraFollowTest : public CameraFixture {};

TEST_F(CameraFollowTest, RaceStartPlacesTheCameraBehindTheRacerAFrameLater) {
    camera->distToPlayerIni = 12.0f;
    camera->transform().setPosition({50.0f, 50.0f, 50.0f});
    moveRacerTo({3.5f, 0.8f, 100.0f});
    GameplayData::Player = racer;
    GameplayData::GameplayState = RaceState::Racing;
    raiseStartRace();
    EXPECT_EQ(cameraAt(), glm::vec3(50.0f, 50.0f, 50.0f)) << "nothing moves in the raise itself";
    EXPECT_FALSE(camera->isFollowing());

    steps(1);
    // Behind the racer at the start distance, on the racer's lane, at the resting height over the road.
    EXPECT_EQ(cameraAt(), glm::vec3(3.5f, 4.0f, 88.0f));
    const glm::vec3 euler = camera->transform().eulerAngles();
    EXPECT_NEAR(euler.x, 10.0f, 1e-3f);
    EXPECT_NEAR(lens().fieldOfView, 60.0f, 1e-4f);
    EXPECT_FLOAT_EQ(lens().farClipPlane, 500.0f);
    EXPECT_TRUE(camera->isFollowing());
    EXPECT_TRUE(camera->iniRace);
    EXPECT_FLOAT_EQ(camera->speedDeltaPos, 0.0f);
}

TEST_F(CameraFollowTest, EachStepMovesTheFollowSpeedTimesTheStepOfTheWay) {
    moveRacerTo({7.0f, 0.0f, 0.0f});
    startRace();
    // The first step has follow speed 0: nothing moves, however far the racer has gone.
    moveRacerTo({7.0f, 0.0f, 5.0f});
    steps(1);
    EXPECT_EQ(cameraAt(), glm::vec3(7.0f, 4.0f, -10.0f));

    for (int checkpoint : {50, 200, 400}) {
        SCOPED_TRACE(checkpoint);
        while (camera->speedDeltaPos < 0.2f * static_cast<float>(checkpoint) - 0.01f)
            drive(1, 1.0f);
        const glm::vec3 before = cameraAt();
        const float factor = std::min(camera->speedDeltaPos * step, 1.0f);  // on the goal from 50 on
        moveRacerBy({0.0f, 0.0f, 1.0f});
        const glm::vec3 goal{0.0f, 4.0f, racer->transform().position().z - 10.0f};
        steps(1);
        const glm::vec3 expected = before + (goal - before) * factor;
        EXPECT_NEAR(cameraAt().x, expected.x, 1e-3f);
        EXPECT_NEAR(cameraAt().z, expected.z, 1e-3f);
        EXPECT_NEAR(cameraAt().y, 4.0f, 1e-4f);
    }
}

TEST_F(CameraFollowTest, RampInGlidesFromTheRacersLaneToTheCentreLine) {
    moveRacerTo({-7.0f, 0.0f, 0.0f});
    startRace();
    float lastX = cameraAt().x;
    int rampSteps = 0;
    while (camera->iniRace) {
        drive(1, 1.0f);
        ++rampSteps;
        EXPECT_GE(cameraAt().x, lastX) << "moves towards the centre only, step " << rampSteps;
        EXPECT_LE(cameraAt().x, 0.0f);
        lastX = cameraAt().x;
    }
    // 0.2 per step up to 100: about 500 steps, ten seconds.
    EXPECT_NEAR(rampSteps, 501, 2);
    EXPECT_GE(camera->speedDeltaPos, 100.0f);
    drive(1, 1.0f);
    EXPECT_EQ(cameraAt(), glm::vec3(0.0f, 4.0f, racer->transform().position().z - 10.0f));
}

TEST_F(CameraFollowTest, KeepsItsOffsetBehindAsTheRacerDrivesAndChangesLanes) {
    startRaceAndSettle();
    struct Move {
        const char* name;
        glm::vec3 perStep;
        int count;
    };
    const Move moves[] = {
        {"cruising", {0.0f, 0.0f, 1.0f}, 50},
        {"changing lane to the right", {0.35f, 0.0f, 1.0f}, 20},
        {"at top speed", {0.0f, 0.0f, 2.0f}, 50},
        {"two lanes to the left", {-0.7f, 0.0f, 2.0f}, 20},
        {"jumping off the road", {0.0f, 0.3f, 1.5f}, 10},
        {"standing", {0.0f, 0.0f, 0.0f}, 10},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.name);
        for (int i = 0; i < m.count; ++i) {
            moveRacerBy(m.perStep);
            steps(1);
            const glm::vec3 at = racer->transform().position();
            ASSERT_EQ(cameraAt(), glm::vec3(0.0f, 4.0f, at.z - 10.0f)) << "step " << i;
        }
    }
}

TEST_F(CameraFollowTest, PitchAndFieldOfViewFollowTheZoom) {
    startRaceAndSettle();
    GameplayData::ComboAmount = 1;
    for (int i = 0; i < 100; ++i) {
        drive(1, 1.0f);
        const glm::quat expected = engine::quatFromEuler({camera->rotation, 0.0f, 0.0f});
        ASSERT_NEAR(glm::abs(glm::dot(camera->transform().rotation(), expected)), 1.0f, 1e-5f) << i;
        ASSERT_FLOAT_EQ(lens().fieldOfView, camera->fov) << i;
    }
    EXPECT_NEAR(camera->transform().eulerAngles().x, 14.0f, 1e-3f);
    EXPECT_LT(camera->transform().forward().y, 0.0f) << "a positive pitch looks down at the road";
    // Behind and above, the racer is in view below the centre of the picture.
    const glm::vec3 toRacer = glm::normalize(racer->transform().position() - cameraAt());
    EXPECT_GT(glm::dot(toRacer, camera->transform().forward()), 0.9f);
    EXPECT_LT(glm::dot(toRacer, camera->transform().up()), 0.0f);
}

}  // namespace
}  // namespace camera_test

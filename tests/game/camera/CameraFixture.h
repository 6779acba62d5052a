// Test scene for the race camera: a racer the test moves by hand, the camera with round test
// tuning, the race state set by hand and a race clock that runs with the physics steps.
#pragma once

#include <gtest/gtest.h>

#include <glm/vec3.hpp>
#include <vector>

#include "engine/render/Camera.h"
#include "game/camera/CameraFollow.h"
#include "game/core/CoreConfig.h"
#include "game/core/GameplayData.h"
#include "game/events/EventManager.h"
#include "game/racers/Player.h"
#include "support/FixtureRaceSetup.h"
#include "support/SceneFixture.h"

namespace camera_test {

constexpr float step = 0.02f;  // the physics step; every test frame runs exactly one

// Round camera values so that the expected figures are easy to follow.
inline void tune(CameraFollow& c) {
    c.distToPlayerIni = 10.0f;
    c.distToPlayerDefault = 10.0f;
    c.distToPlayerSpeedUp = 14.0f;
    c.heightToPlayerDefault = 4.0f;
    c.heightToPlayerSpeedUpLand = 6.0f;
    c.heightToPlayerSpeedUpAir = 8.0f;
    c.fovDefault = 60.0f;
    c.fovSpeedUpLand = 70.0f;
    c.fovSpeedUpAir = 75.0f;
    c.rotationDefault = 10.0f;
    c.rotationSpeedUp = 14.0f;
    c.shakeHitMaxDisplacement = 0.5f;
    c.shakeHitSpeed = 0.1f;
    c.shakeHitDuration = 0.5f;
    c.shakeTurboMaxDisplacement = 0.2f;
    c.shakeTurboSpeed = 0.05f;
    c.farClipPlaneRace = 500.0f;
}

// The scene's main camera: the engine camera and, on the same object, the race camera.
inline CameraFollow& addMainCamera(engine::Scene& scene) {
    engine::GameObject& object = scene.createObject("Main Camera");
    object.addComponent<engine::Camera>();
    CameraFollow& follow = object.addComponent<CameraFollow>();
    tune(follow);
    return follow;
}

class CameraFixture : public testing_support::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        GameplayData::reset();
        CoreConfig::clearInstance();
        racer = &scene->createObject("Racer").addComponent<Player>();
        camera = &addMainCamera(*scene);
    }
    void TearDown() override {
        SceneFixture::TearDown();
        CoreConfig::clearInstance();
        GameplayData::reset();
    }

    // The race core's part of a race start, then the one frame after which the camera is placed.
    void startRace() {
        GameplayData::Player = racer;
        GameplayData::GameplayState = RaceState::Racing;
        raiseStartRace();
        steps(1);
    }
    void raiseStartRace() {
        EventManager::OnStartRace(testing_support::fixtureRaceSetup(racer, &checkpointTimes));
    }
    // Starts a race and runs the follow ramp-in to its end: from then on the camera sits on its goal.
    void startRaceAndSettle() {
        startRace();
        while (camera->iniRace)
            steps(1);
    }

    // Physics steps, one per frame; the race clock runs while racing, as the state machine keeps it.
    void steps(int count) {
        for (int i = 0; i < count; ++i) {
            if (GameplayData::GameplayState == RaceState::Racing) GameplayData::RaceTime += step;
            frame(step);
        }
    }
    // Steps while the racer drives on by `dz` per step.
    void drive(int count, float dz) {
        for (int i = 0; i < count; ++i) {
            moveRacerBy({0.0f, 0.0f, dz});
            steps(1);
        }
    }
    void moveRacerTo(const glm::vec3& at) { racer->transform().setPosition(at); }
    void moveRacerBy(const glm::vec3& by) { moveRacerTo(racer->transform().position() + by); }
    engine::Camera& lens() const { return *camera->cam; }
    glm::vec3 cameraAt() const { return camera->transform().position(); }

    std::vector<float> checkpointTimes{30.0f};
    Player* racer = nullptr;
    CameraFollow* camera = nullptr;
};

}  // namespace camera_test

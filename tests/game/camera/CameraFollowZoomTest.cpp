// The race camera's zoom: distance, height, field of view and pitch grow while turbo or combos run
// and settle back afterwards, quickly after a hit; the build's environment picks the speed-up values.
#include <gtest/gtest.h>

#include "game/race/CoreConfigComponent.h"
#include "tests/game/camera/CameraFixture.h"

namespace camera_test {
namespace {

// The four zoom values at one moment.
struct Zoom {
    float dist, height, fov, rotation;
};

Zoom zoomOf(const CameraFollow& c) {
    return {c.distToPlayer, c.heightToPlayer, c.fov, c.rotation};
}

void expectZoom(const Zoom& actual, const Zoom& expected, const char* what) {
    EXPECT_NEAR(actual.dist, expected.dist, 1e-3f) << what;
    EXPECT_NEAR(actual.height, expected.height, 1e-3f) << what;
    EXPECT_NEAR(actual.fov, expected.fov, 1e-3f) << what;
    EXPECT_NEAR(actual.rotation, expected.rotation, 1e-3f) << what;
}

constexpr Zoom rest{10.0f, 4.0f, 60.0f, 10.0f};
constexpr Zoom fullSpeedUp{14.0f, 6.0f, 70.0f, 14.0f};

class CameraZoomTest : public CameraFixture {};

TEST_F(CameraZoomTest, SpeedsUpWithTurboNotEndingOrAnyCombo) {
    struct Case {
        const char* name;
        bool turbo, turboEnding;
        int combo;
        bool speedsUp;
    };
    const Case cases[] = {
        {"nothing running", false, false, 0, false},
        {"turbo", true, false, 0, true},
        {"turbo in its last seconds", true, true, 0, false},
        {"turbo in its last seconds with a combo", true, true, 2, true},
        {"combo", false, false, 1, true},
    };
    // 20 steps at the construction steps: +1 unit, +1 unit, +1 degree, +1 degree.
    const Zoom after20{11.0f, 5.0f, 61.0f, 11.0f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameplayData::reset();
        startRaceAndSettle();
        expectZoom(zoomOf(*camera), rest, "at rest before");
        GameplayData::IsTurboEnabled = c.turbo;
        GameplayData::IsTurboEnding = c.turboEnding;
        GameplayData::ComboAmount = c.combo;
        steps(20);
        expectZoom(zoomOf(*camera), c.speedsUp ? after20 : rest, "after 20 steps");
        EXPECT_NEAR(lens().fieldOfView, c.speedsUp ? after20.fov : rest.fov, 1e-3f);
    }
}

TEST_F(CameraZoomTest, SpeedUpStopsAtTheSpeedUpValues) {
    startRaceAndSettle();
    GameplayData::ComboAmount = 3;
    steps(400);
    expectZoom(zoomOf(*camera), fullSpeedUp, "held at the speed-up values");
    EXPECT_FLOAT_EQ(lens().fieldOfView, 70.0f);
}

TEST_F(CameraZoomTest, CalmsDownSlowlyOrQuicklyAfterAHit) {
    struct Case {
        const char* name;
        bool hit;
        Zoom after20;
    };
    const Case cases[] = {
        // -0.01 per step each.
        {"no hit", false, {13.8f, 5.8f, 69.8f, 13.8f}},
        // -0.05 per step, and the land pitch drops by 1 degree per step down to its rest.
        {"after a hit", true, {13.0f, 5.0f, 69.0f, 10.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameplayData::reset();
        startRaceAndSettle();
        GameplayData::ComboAmount = 1;
        steps(400);
        GameplayData::ComboAmount = 0;
        if (c.hit) EventManager::OnCameraShake();
        steps(20);
        expectZoom(zoomOf(*camera), c.after20, "after 20 steps of calming down");
        EXPECT_EQ(camera->zoomAfterHit, c.hit);
    }
}

TEST_F(CameraZoomTest, QuickCalmDownEndsAtRestAndWhenSpeedingUpAgain) {
    startRaceAndSettle();
    GameplayData::ComboAmount = 1;
    steps(400);
    GameplayData::ComboAmount = 0;
    EventManager::OnCameraShake();
    steps(200);  // 4 units at 0.05 per step take 80 steps
    expectZoom(zoomOf(*camera), rest, "back at rest");
    EXPECT_FALSE(camera->zoomAfterHit);

    // A hit at rest: the first step finds everything at rest and drops the quick calm-down again.
    EventManager::OnCameraShake();
    steps(1);
    EXPECT_FALSE(camera->zoomAfterHit);

    // A hit while calming down, then a new combo.
    GameplayData::ComboAmount = 1;
    steps(40);
    GameplayData::ComboAmount = 0;
    steps(5);
    EventManager::OnCameraShake();
    steps(5);
    ASSERT_TRUE(camera->zoomAfterHit);
    GameplayData::ComboAmount = 1;
    steps(1);
    EXPECT_FALSE(camera->zoomAfterHit) << "speeding up clears it";
}

TEST_F(CameraZoomTest, StartDistanceClosesInOrJumpsToTheDefault) {
    struct Case {
        float ini;
        float afterOne, afterFifty;
    };
    const Case cases[] = {
        {12.0f, 11.99f, 11.5f},  // far: closes in by 0.01 per step
        {10.0f, 10.0f, 10.0f},
        {7.0f, 10.0f, 10.0f},  // near: the first step puts it at the default
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini);
        camera->distToPlayerIni = c.ini;
        startRace();
        EXPECT_FLOAT_EQ(camera->distToPlayer, c.ini) << "the race start places it at the start distance";
        EXPECT_NEAR(cameraAt().z, racer->transform().position().z - c.ini, 1e-4f);
        steps(1);
        EXPECT_NEAR(camera->distToPlayer, c.afterOne, 1e-4f);
        steps(49);
        EXPECT_NEAR(camera->distToPlayer, c.afterFifty, 1e-3f);
    }
}

TEST_F(CameraZoomTest, EnvironmentPicksTheSpeedUpValuesAtStart) {
    struct Case {
        GameEnvironment environment;
        float height, fov, decRotationAfterHit;
    };
    const Case cases[] = {
        {GameEnvironment::Land, 6.0f, 70.0f, 1.0f},
        {GameEnvironment::Air, 8.0f, 75.0f, 0.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.environment));
        tearDownScene();
        scene = std::make_unique<engine::Scene>(clock);
        CoreConfig config;
        config.gameEnvironment = c.environment;
        CoreConfigComponent::registerAndLoadLevels(config);
        racer = &scene->createObject("Racer").addComponent<Player>();
        camera = &addMainCamera(*scene);
        GameplayData::reset();
        startRaceAndSettle();
        EXPECT_FLOAT_EQ(camera->heightToPlayerSpeedUp, c.height);
        EXPECT_FLOAT_EQ(camera->fovSpeedUp, c.fov);
        EXPECT_FLOAT_EQ(camera->decRotationAfterHit, c.decRotationAfterHit);

        // Chosen once: a later change of the build's values is not picked up.
        camera->heightToPlayerSpeedUpLand = camera->heightToPlayerSpeedUpAir = 20.0f;
        GameplayData::IsTurboEnabled = true;
        steps(400);
        EXPECT_FLOAT_EQ(camera->heightToPlayer, c.height);
        EXPECT_FLOAT_EQ(camera->fov, c.fov);
        GameplayData::IsTurboEnabled = false;
        tearDownScene();
        CoreConfig::clearInstance();
    }
}

}  // namespace
}  // namespace camera_test

// The race's view as built from data/camera.json: the main camera with the race camera's values, the
// light, and the day or night look whose fog closes in before the far plane.
#include "content/CameraBuilder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/storage/TempDir.h"  // tests/engine/storage
#include "game/camera/CameraFollow.h"
#include "game/core/CoreConfig.h"
#include "support/SceneFixture.h"

namespace {

class CameraBuilderTest : public testing_support::SceneFixture {
protected:
    void TearDown() override {
        SceneFixture::TearDown();
        engine::RenderSettings::current() = engine::RenderSettings::day();
    }
};

TEST_F(CameraBuilderTest, TheMainCameraCarriesTheRaceCameraWithTheShippedValues) {
    CoreConfig config;
    content::CameraRig rig;
    ASSERT_FALSE(content::CameraBuilder::build(*scene, config, &rig));
    ASSERT_NE(rig.camera, nullptr);
    EXPECT_EQ(engine::Camera::main(), rig.camera);
    EXPECT_TRUE(rig.camera->gameObject().compareTag("MainCamera"));
    EXPECT_EQ(rig.camera->getComponent<CameraFollow>(), rig.follow);
    EXPECT_FLOAT_EQ(rig.follow->distToPlayerDefault, 10.0f);
    EXPECT_FLOAT_EQ(rig.follow->farClipPlaneRace, 500.0f);
    EXPECT_FLOAT_EQ(rig.camera->farClipPlane, 500.0f);
    EXPECT_FLOAT_EQ(rig.camera->nearClipPlane, 0.3f);
    EXPECT_EQ(engine::Light::main(), rig.sun);
    // Before the first race it already looks down the road from behind the start.
    EXPECT_LT(rig.camera->transform().position().z, 0.0f);
    EXPECT_GT(rig.camera->transform().position().y, 0.0f);
    EXPECT_GT(rig.camera->transform().forward().z, 0.9f);
}

TEST_F(CameraBuilderTest, DayAndNightLooksWithFogInsideTheFarPlane) {
    for (const GameDaytime daytime : {GameDaytime::Day, GameDaytime::Night}) {
        CoreConfig config;
        config.gameDaytime = daytime;
        content::CameraRig rig;
        ASSERT_FALSE(content::CameraBuilder::build(*scene, config, &rig));
        const engine::RenderSettings& look = engine::RenderSettings::current();
        const bool night = daytime == GameDaytime::Night;
        EXPECT_EQ(look.isNight, night);
        EXPECT_EQ(look.skyTopColor, engine::RenderSettings::forDaytime(night).skyTopColor);
        EXPECT_TRUE(look.fog);
        // The road fades out fully before the far plane would cut it off, and stays clear nearby.
        EXPECT_LT(look.fogEnd, rig.camera->farClipPlane);
        EXPECT_GT(look.fogStart, 100.0f);
        EXPECT_LT(look.fogStart, look.fogEnd);
        EXPECT_EQ(rig.sun->color, look.sunColor);
    }
}

TEST_F(CameraBuilderTest, ARefusedCameraFileBuildsNothing) {
    TempDir dir;
    const std::string file = dir.file("camera.json");
    std::ofstream(file) << R"({"distToPlayerDefault": "far"})";
    const size_t before = scene->objectCount();
    const auto refused = content::CameraBuilder::build(*scene, CoreConfig{}, file, nullptr);
    ASSERT_TRUE(refused);
    EXPECT_NE(refused->find("camera.json"), std::string::npos) << *refused;
    EXPECT_EQ(scene->objectCount(), before);
    EXPECT_EQ(engine::Camera::main(), nullptr);
}

}  // namespace

namespace {

// Where the race camera stands when a race starts, a phone held upright still sees all five lanes
// at the racer's depth, as a wide window does.
TEST_F(CameraBuilderTest, TheFiveLanesStayInViewAtEveryScreenShape) {
    CoreConfig config;
    content::CameraRig rig;
    ASSERT_FALSE(content::CameraBuilder::build(*scene, config, &rig));
    rig.camera->transform().setPosition(
        {0.0f, rig.follow->heightToPlayerDefault, -rig.follow->distToPlayerIni});
    const std::pair<int, int> sizes[] = {{720, 1280}, {1080, 2400}, {1600, 2560},
                                         {1280, 720}, {1920, 1080}, {800, 600}};
    for (const auto& [w, h] : sizes)
        for (float laneX : {-7.0f, -3.5f, 0.0f, 3.5f, 7.0f}) {
            const glm::vec3 p = rig.camera->worldToScreenPoint({laneX, 0.0f, 0.0f}, w, h);
            EXPECT_GT(p.x, 0.0f) << w << "x" << h << " lane at " << laneX;
            EXPECT_LT(p.x, static_cast<float>(w)) << w << "x" << h << " lane at " << laneX;
            EXPECT_GT(p.y, 0.0f) << w << "x" << h << " lane at " << laneX;
        }
    // A wide screen keeps the designed field of view; only a narrow one widens it.
    EXPECT_FLOAT_EQ(rig.camera->verticalFieldOfView(16.0f / 9.0f), rig.camera->fieldOfView);
    EXPECT_GT(rig.camera->verticalFieldOfView(720.0f / 1280.0f), rig.camera->fieldOfView);
}

// Where the race start puts the camera on each screen: upright it stands higher and looks further
// down, so the racer sits in the lower part of the tall picture with the road ahead above it, and
// the five lanes stay in view from every lane; wide screens keep the designed framing.
TEST_F(CameraBuilderTest, AnUprightScreenFramesTheRacerLowWithTheRoadAhead) {
    CoreConfig config;
    content::CameraRig rig;
    ASSERT_FALSE(content::CameraBuilder::build(*scene, config, &rig));
    const CameraFollow& f = *rig.follow;
    struct Case {
        int w, h;
        float share;  // of the upright framing
    };
    const Case cases[] = {{720, 1280, 1.0f}, {1080, 2400, 1.0f}, {1600, 2560, 0.915f},
                          {1280, 720, 0.0f}, {1920, 1080, 0.0f}, {800, 600, 0.0f}};
    for (const Case& c : cases) {
        engine::Input::setScreenSize(c.w, c.h);
        const float share = f.uprightShare();
        EXPECT_NEAR(share, c.share, 0.01f) << c.w << "x" << c.h;
        rig.camera->transform().setPosition({0.0f, f.heightToPlayerDefault + share * f.uprightHeightAdd,
                                             -(f.distToPlayerIni + share * f.uprightDistanceAdd)});
        rig.camera->transform().setEulerAngles(
            {f.rotationDefault + share * f.uprightRotationAdd, 0.0f, 0.0f});
        const float h = static_cast<float>(c.h);
        // Every lane beside the racer; upright, whichever lane it drives in (the camera stands at its
        // share of the racer's sideways offset). A wide screen shows the far lane ahead of the racer.
        const std::vector<float> racerLanes =
            share < 0.5f ? std::vector<float>{0.0f} : std::vector<float>{0.0f, -7.0f, 7.0f};
        for (float racerX : racerLanes) {
            glm::vec3 at = rig.camera->transform().position();
            at.x = racerX * f.sideShare();
            rig.camera->transform().setPosition(at);
            for (float laneX : {-7.0f, -3.5f, 0.0f, 3.5f, 7.0f}) {
                const glm::vec3 p = rig.camera->worldToScreenPoint({laneX, 0.0f, 0.0f}, c.w, c.h);
                EXPECT_GT(p.x, 0.0f) << c.w << "x" << c.h << " racer at " << racerX << ", lane at " << laneX;
                EXPECT_LT(p.x, static_cast<float>(c.w))
                    << c.w << "x" << c.h << " racer at " << racerX << ", lane at " << laneX;
            }
        }
        rig.camera->transform().setPosition({0.0f, f.heightToPlayerDefault + share * f.uprightHeightAdd,
                                             -(f.distToPlayerIni + share * f.uprightDistanceAdd)});
        if (share < 0.5f) continue;
        // Screen y counts up from the bottom edge.
        const float racerY = rig.camera->worldToScreenPoint({0.0f, 0.7f, 0.0f}, c.w, c.h).y;
        const float aheadY = rig.camera->worldToScreenPoint({0.0f, 0.0f, 150.0f}, c.w, c.h).y;
        EXPECT_LT(racerY, h * 0.4f) << c.w << "x" << c.h << ": the racer in the lower part";
        EXPECT_GT(racerY, h * 0.15f) << c.w << "x" << c.h << ": but not at the bottom edge";
        EXPECT_GT(aheadY, h * 0.6f) << c.w << "x" << c.h << ": the road ahead fills the middle";
        EXPECT_LT(aheadY, h * 0.8f) << c.w << "x" << c.h << ": under a strip of sky";
    }
}

}  // namespace

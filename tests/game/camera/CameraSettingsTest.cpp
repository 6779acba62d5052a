// The race camera's scene values: the shipped data/camera.json loads and frames the road as meant;
// broken files are refused with one message naming the file, the key and the fault.
#include "content/CameraSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>
#include <string>

#include "content/CameraBuilder.h"
#include "engine/input/Input.h"
#include "tests/game/camera/CameraFixture.h"

namespace camera_test {
namespace {

using content::CameraSettings;
using Json = nlohmann::ordered_json;

// Checks the camera's settings file from text to picture. The first tests hand JSON text to
// CameraSettings::parse and compare the refusal message, each case spoiling a small valid file in
// one place. The scene tests then apply settings to a live camera, by applyTo or by loadInto,
// which either changes the camera or returns an error. The tests of the shipped file load it
// before the race starts, drive until the camera has come to rest or the moment of interest is
// reached, and project points of the road and racer onto several screen sizes.
const std::filesystem::path shipped = std::filesystem::path(SLIPSTREAM_RESOURCE_DIR) / "camera.json";

// Every required key and nothing else.
Json minimalCamera() {
    // The numbers also satisfy the rules between keys, such as 10 at rest against 12 at speed-up
    // for the distance and 60 against 68 and 70 for the field of view. A case that changes one key
    // therefore breaks one rule, and its message is predictable. Keep that true when changing a
    // value here, and adapt the messages below that quote 10, 5, 60 and 0.3.
    return Json::parse(R"({
        "distToPlayerIni": 12, "distToPlayerDefault": 10, "distToPlayerSpeedUp": 12,
        "heightToPlayerDefault": 5, "heightToPlayerSpeedUpLand": 5.5, "heightToPlayerSpeedUpAir": 6.5,
        "fovDefault": 60, "fovSpeedUpLand": 70, "fovSpeedUpAir": 68,
        "rotationDefault": 12, "rotationSpeedUp": 13,
        "shakeHitMaxDisplacement": 0.35, "shakeHitSpeed": 0.07, "shakeHitDuration": 0.4,
        "shakeTurboMaxDisplacement": 0.12, "shakeTurboSpeed": 0.06,
        "nearClipPlane": 0.3, "farClipPlaneRace": 500
    })");
}

// The check on ok() is a non-fatal one, as a fatal gtest assertion cannot be used in a function
// that returns a value. The caller goes on to compare the text either way.
std::string refusalOf(const std::string& text) {
    const CameraSettings::Result result = CameraSettings::parse(text, "camera.json");
    EXPECT_FALSE(result.ok());
    return result.error;
}

TEST(CameraSettingsTest, RefusesWhatTheCameraCannotWorkWith) {
    struct Case {
        const char* name;
        std::string text;
        std::string error;
    };
    // Replaces the key if it is there and adds it otherwise. The misspelt key thus comes on top of
    // a complete file, so the expected fault is the unknown key and not a missing fovDefault.
    auto with = [](const char* key, const Json& value) {
        Json j = minimalCamera();
        j[key] = value;
        return j.dump();
    };
    auto without = [](const char* key) {
        Json j = minimalCamera();
        j.erase(key);
        return j.dump();
    };
    // Limits are tried at the edge where the edge itself is refused: 180 degrees for the field of
    // view, 90 for the angle, 0 for a step, a far plane equal to the near one. An upright distance
    // of -10 is such an edge too, since 10 - 10 leaves the camera 0 behind the racer. The doubled
    // key is written as raw text because a Json object built by with() cannot hold a key twice;
    // its file also lacks most required keys, so the duplicate has to be reported ahead of them.
    const Case cases[] = {
        {"not JSON", "{\"fovDefault\": 60,", "camera.json: not valid JSON: "},
        {"not an object", "[1, 2]", "camera.json: (top level): expected an object, found a list"},
        {"key twice", R"({"fovDefault": 60, "fovDefault": 70})",
         "camera.json: fovDefault: the key is given twice"},
        {"typo", with("fovDefualt", 60),
         "camera.json: fovDefualt: unknown key (did you mean \"fovDefault\"?)"},
        {"text for a number", with("incFov", "fast"),
         "camera.json: incFov: expected a number, found a text (\"fast\")"},
        {"about not a text", with("about", 3), "camera.json: about: expected a text, found the number 3"},
        {"missing required", without("shakeHitDuration"),
         "camera.json: (top level): missing required key \"shakeHitDuration\""},
        {"camera on the racer", with("distToPlayerDefault", 0),
         "camera.json: distToPlayerDefault: must be above 0, found 0"},
        {"under the road", with("heightToPlayerDefault", -1),
         "camera.json: heightToPlayerDefault: must not be negative, found -1"},
        {"flat field of view", with("fovDefault", 180),
         "camera.json: fovDefault: must lie between 0 and 180 degrees, found 180"},
        {"looking straight down", with("rotationSpeedUp", 90),
         "camera.json: rotationSpeedUp: must lie between -90 and 90 degrees, found 90"},
        {"step that never arrives", with("decFov", 0), "camera.json: decFov: must be above 0, found 0"},
        {"negative shake", with("shakeTurboSpeed", -0.1),
         "camera.json: shakeTurboSpeed: must not be negative, found -0.1"},
        {"negative widening", with("jumpRampDuration", -2),
         "camera.json: jumpRampDuration: must not be negative, found -2"},
        {"speed-up closer than rest", with("distToPlayerSpeedUp", 9),
         "camera.json: distToPlayerSpeedUp: must not be below distToPlayerDefault (10), found 9"},
        {"speed-up narrower than rest", with("fovSpeedUpAir", 55),
         "camera.json: fovSpeedUpAir: must not be below fovDefault (60), found 55"},
        {"speed-up lower than rest", with("heightToPlayerSpeedUpLand", 4),
         "camera.json: heightToPlayerSpeedUpLand: must not be below heightToPlayerDefault (5), found 4"},
        {"far plane at the near plane", with("farClipPlaneRace", 0.3),
         "camera.json: farClipPlaneRace: must lie beyond nearClipPlane (0.3), found 0.3"},
        {"upright camera past the racer", with("uprightDistanceAdd", -10),
         "camera.json: uprightDistanceAdd: must leave the camera behind the racer (10 behind at the "
         "nearest), "
         "found -10"},
        {"upright camera looking straight down", with("uprightRotationAdd", 90),
         "camera.json: uprightRotationAdd: must lie between -90 and 90 degrees, found 90"},
        {"upright camera under the road", with("uprightHeightAdd", -1),
         "camera.json: uprightHeightAdd: must not be negative, found -1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string error = refusalOf(c.text);
        // What follows the prefix here is the detail of the JSON error, so the test asks just that
        // the message starts with the expected text. The other cases must match to the last
        // character.
        if (std::string(c.name) == "not JSON") {
            EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        } else {
            EXPECT_EQ(error, c.error);
        }
    }
}

// The counterpart of the refusals above: a speed-up value may equal its rest value, 10 with 10 and
// 60 with 60, and only a lower one is refused. The angles may be negative as long as they stay
// within their range.
TEST(CameraSettingsTest, AcceptsEqualRestAndSpeedUpValues) {
    Json j = minimalCamera();
    j["distToPlayerSpeedUp"] = 10;
    j["fovSpeedUpLand"] = 60;
    j["rotationSpeedUp"] = -5;
    j["rotationDefault"] = -5;
    EXPECT_TRUE(CameraSettings::parse(j.dump(), "camera.json").ok());
}

// Needs a name of its own: gtest does not allow TEST and TEST_F to share one suite name, and
// CameraSettingsTest is already used with TEST.
class CameraSettingsSceneTest : public CameraFixture {};

TEST_F(CameraSettingsSceneTest, OptionalStepsLeftOutKeepTheCamerasOwn) {
    Json j = minimalCamera();
    j["incFov"] = 0.2;
    const CameraSettings::Result result = CameraSettings::parse(j.dump(), "camera.json");
    ASSERT_TRUE(result.ok()) << result.error;
    result.settings->applyTo(*camera);
    // The one optional key given must win, while the steps left out keep the values the camera had
    // before applyTo.
    EXPECT_FLOAT_EQ(camera->incFov, 0.2f);
    EXPECT_FLOAT_EQ(camera->decFov, 0.01f);
    EXPECT_FLOAT_EQ(camera->incDistToPlayerRamp, 0.5f);
    EXPECT_FLOAT_EQ(camera->jumpRampDuration, 2.0f);
    EXPECT_FLOAT_EQ(camera->fovSpeedUpAir, 68.0f);
    // The near plane is on the lens as soon as the settings are applied. The far plane is read
    // from the camera's own field here; the framing test below looks for it on the lens once a
    // race has started.
    EXPECT_FLOAT_EQ(lens().nearClipPlane, 0.3f);
    EXPECT_FLOAT_EQ(camera->farClipPlaneRace, 500.0f);
}

TEST_F(CameraSettingsSceneTest, BrokenOrMissingFileLeavesTheCameraUntouched) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "slipstream-camera-test";
    std::filesystem::create_directories(folder);
    const std::filesystem::path broken = folder / "camera.json";
    Json j = minimalCamera();
    // A valid change next to a faulty one: were keys applied as they are read, the camera could
    // end up with 45 in spite of the refusal.
    j["fovDefault"] = 45;
    j["decFov"] = -1;
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // loadInto opens the file.
    std::ofstream(broken) << j.dump();

    const auto error = CameraSettings::loadInto(broken, *camera);
    ASSERT_TRUE(error.has_value());
    // loadInto names the file by its full path, where parse uses whatever name it is handed.
    EXPECT_EQ(*error, broken.string() + ": decFov: must be above 0, found -1");
    EXPECT_FLOAT_EQ(camera->fovDefault, 60.0f) << "nothing of a refused file is applied";

    const auto missing = CameraSettings::loadInto(folder / "nothing.json", *camera);
    ASSERT_TRUE(missing.has_value());
    // Compares the beginning only, leaving the wording after "cannot be read" open.
    EXPECT_EQ(missing->rfind((folder / "nothing.json").string() + ": cannot be read", 0), 0u) << *missing;
    std::filesystem::remove_all(folder);
}

TEST_F(CameraSettingsSceneTest, ShippedCameraFramesTheRacerAndTheRoad) {
    ASSERT_EQ(CameraSettings::loadInto(shipped, *camera), std::nullopt);
    EXPECT_GE(camera->farClipPlaneRace, 400.0f);
    EXPECT_LE(camera->farClipPlaneRace, 600.0f);
    struct Screen {
        int width, height;
    };
    const Screen screens[] = {{1024, 768}, {1136, 640}, {1920, 1080}};  // landscape phones and tablets
    const int combos[] = {0, 5};                                        // at rest, at full speed-up
    startRaceAndSettle();
    EXPECT_FLOAT_EQ(lens().farClipPlane, camera->farClipPlaneRace);
    for (int combo : combos) {
        SCOPED_TRACE(combo);
        GameplayData::ComboAmount = combo;
        // Twelve seconds at 0.02 s a step, far longer than the camera needs to reach its rest or
        // speed-up values, so the picture is judged in its settled state.
        drive(600, 1.0f);
        const glm::vec3 at = racer->transform().position();
        for (const Screen& screen : screens) {
            SCOPED_TRACE(screen.width);
            const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
            // The racer sits in the lower middle of the picture, a fifth to two fifths up.
            const glm::vec3 racerOnScreen = lens().worldToScreenPoint(at, screen.width, screen.height);
            EXPECT_NEAR(racerOnScreen.x, w / 2.0f, 1.0f);
            // Screen y counts upward from the bottom edge: at 1920 by 1080 the racer must lie
            // between 216 and 432 pixels up.
            EXPECT_GT(racerOnScreen.y, 0.2f * h);
            EXPECT_LT(racerOnScreen.y, 0.4f * h);
            // A racer in an outer lane beside this one is in the picture, its outer side (1 unit
            // from the lane centre) included.
            for (float side : {-8.0f, 8.0f}) {
                // The outer lanes have their centres at 7 units either side, and one more unit for
                // the racer's outer side gives 8. The narrowest picture, 1024 by 768, is the
                // hardest to satisfy.
                const glm::vec3 outer =
                    lens().worldToScreenPoint({side, 0.0f, at.z}, screen.width, screen.height);
                EXPECT_GT(outer.x, 0.0f);
                EXPECT_LT(outer.x, w);
            }
            // The road 400 units ahead is in front of the far plane and well below the top edge.
            const glm::vec3 farRoad =
                lens().worldToScreenPoint({0.0f, 0.0f, at.z + 400.0f}, screen.width, screen.height);
            // The z of a screen point is its depth from the camera, which is why it can be
            // compared with the far plane.
            EXPECT_LT(farRoad.z, lens().farClipPlane);
            EXPECT_GT(farRoad.y, 0.55f * h);
            EXPECT_LT(farRoad.y, 0.75f * h);
        }
    }
    // Relies on 5 being the last entry in combos: the camera is still widened when the loop ends.
    EXPECT_GT(camera->fov, camera->fovDefault) << "speed-up widens the view";
    EXPECT_GT(camera->distToPlayer, camera->distToPlayerDefault);
}

// A phone held upright: the camera climbs and looks further down, so the racer sits lower in the
// tall picture with the road ahead filling its middle; the lanes beside the racer stay in view.
TEST_F(CameraSettingsSceneTest, ShippedCameraFramesAnUprightPhoneLowWithTheRoadAhead) {
    ASSERT_EQ(CameraSettings::loadInto(shipped, *camera), std::nullopt);
    const int w = 720, h = 1280;
    // The camera itself has to know that the screen is upright. Passing w and h to
    // worldToScreenPoint alone would change the shape of the picture but not where the camera
    // stands.
    engine::Input::setScreenSize(w, h);
    lens().narrowestAspect = content::CameraBuilder::narrowestAspect;  // as the scene builds it
    startRaceAndSettle();
    for (int combo : {0, 5}) {
        SCOPED_TRACE(combo);
        GameplayData::ComboAmount = combo;
        drive(600, 1.0f);
        const glm::vec3 at = racer->transform().position();
        const glm::vec3 racerOnScreen = lens().worldToScreenPoint(at, w, h);
        EXPECT_NEAR(racerOnScreen.x, w / 2.0f, 1.0f);
        // On the 1280 pixels of height this is the band from 256 to 512.
        EXPECT_GT(racerOnScreen.y, 0.2f * h);
        EXPECT_LT(racerOnScreen.y, 0.4f * h) << "below the middle, not mid-screen";
        for (float side : {-8.0f, 8.0f}) {
            const glm::vec3 outer = lens().worldToScreenPoint({side, 0.0f, at.z}, w, h);
            EXPECT_GT(outer.x, 0.0f);
            EXPECT_LT(outer.x, static_cast<float>(w));
        }
        // Looks 150 units ahead instead of the 400 of the wide screens, and wants that point
        // between 768 and 1024 pixels up.
        const glm::vec3 ahead = lens().worldToScreenPoint({0.0f, 0.0f, at.z + 150.0f}, w, h);
        EXPECT_GT(ahead.y, 0.6f * h) << "the road ahead, not empty road near the camera, fills the middle";
        EXPECT_LT(ahead.y, 0.8f * h) << "under a strip of sky";
    }
}

TEST_F(CameraSettingsSceneTest, ShippedSpeedUpArrivesInAboutASecondAndSettlesWithinFour) {
    ASSERT_EQ(CameraSettings::loadInto(shipped, *camera), std::nullopt);
    startRaceAndSettle();
    GameplayData::ComboAmount = 1;
    steps(55);  // 1.1 s: fifty steps and a few for the rounding of the step sums
    // Equality is meant: a value has to stop on its target and not step past it or hover around
    // it. Field of view and height are compared with the camera's current speed-up targets, not
    // with the separate land and air fields.
    EXPECT_FLOAT_EQ(camera->distToPlayer, camera->distToPlayerSpeedUp);
    EXPECT_FLOAT_EQ(camera->fov, camera->fovSpeedUp);
    EXPECT_FLOAT_EQ(camera->heightToPlayer, camera->heightToPlayerSpeedUp);
    EXPECT_FLOAT_EQ(camera->rotation, camera->rotationSpeedUp);
    GameplayData::ComboAmount = 0;
    // Four seconds at 0.02 s a step. Calming down is allowed to take longer than speeding up, but
    // the four values must be exactly back at rest by then.
    steps(200);
    EXPECT_FLOAT_EQ(camera->distToPlayer, camera->distToPlayerDefault);
    EXPECT_FLOAT_EQ(camera->fov, camera->fovDefault);
    EXPECT_FLOAT_EQ(camera->heightToPlayer, camera->heightToPlayerDefault);
    EXPECT_FLOAT_EQ(camera->rotation, camera->rotationDefault);
}

// The racer in an outer lane is seen nearly from behind (from the centre line it is seen 30
// degrees from the side and looks turned toward the kerb) and stays in the picture in portrait
// too, its outer side included.
TEST_F(CameraSettingsSceneTest, ShippedCameraSeesAnOuterLaneRacerFromBehind) {
    ASSERT_EQ(CameraSettings::loadInto(shipped, *camera), std::nullopt);
    startRaceAndSettle();
    struct Screen {
        int width, height;
    };
    const Screen screens[] = {{1280, 720}, {720, 1280}, {1080, 1920}};
    for (float lane : {-7.0f, 7.0f}) {
        SCOPED_TRACE(lane);
        // The second pass starts from the other outer lane, so the camera has 14 units to cross
        // instead of 7, and the same four seconds to do it in.
        moveRacerTo({lane, 0.0f, racer->transform().position().z});
        drive(200, 1.0f);
        const glm::vec3 at = racer->transform().position();
        const glm::vec3 eye = camera->transform().position();
        // The angle between the road's direction and the line from camera to racer, made positive
        // so both lanes share one limit. For a camera 12 units behind, staying on the centre line
        // would give atan(7 / 12), about 30 degrees; under 10 degrees it must be within about 2.1
        // units sideways of the racer.
        const float viewAngle = glm::degrees(std::atan2(std::fabs(at.x - eye.x), at.z - eye.z));
        EXPECT_LT(viewAngle, 10.0f);
        for (const Screen& screen : screens) {
            SCOPED_TRACE(screen.width);
            for (float side : {-1.0f, 1.0f}) {
                const glm::vec3 edge =
                    lens().worldToScreenPoint({at.x + side, 0.0f, at.z}, screen.width, screen.height);
                EXPECT_GT(edge.x, 0.0f);
                EXPECT_LT(edge.x, static_cast<float>(screen.width));
            }
        }
    }
}

// At the top of a ramp jump (9 units up with the shipped jump) the racer's roof stays in the lower
// four fifths of the picture, under the timer panel, in landscape and portrait.
TEST_F(CameraSettingsSceneTest, ShippedCameraKeepsARampJumpInTheFrame) {
    ASSERT_EQ(CameraSettings::loadInto(shipped, *camera), std::nullopt);
    startRaceAndSettle();
    GameplayData::ComboAmount = 5;  // a ramp fills the combo: the camera is widening too
    EventManager::OnJumpRamp();
    // Rise and fall in six legs of 12 steps, 1.44 s together. The camera is not given time to
    // settle at a height, so the frame is checked while it is still reacting.
    const float heights[] = {0.0f, 3.0f, 6.0f, 9.0f, 6.0f, 0.0f};
    for (float height : heights) {
        SCOPED_TRACE(height);
        const glm::vec3 on = racer->transform().position();
        moveRacerTo({on.x, height, on.z});
        drive(12, 1.2f);
        const glm::vec3 at = racer->transform().position();
        for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{720, 1280}}) {
            // The roof is taken 1.6 units above the racer's own point. The limit is 576 pixels at
            // a height of 720 and 1024 at a height of 1280.
            const glm::vec3 roof = lens().worldToScreenPoint(at + glm::vec3(0.0f, 1.6f, 0.0f), w, h);
            EXPECT_LT(roof.y, 0.8f * static_cast<float>(h)) << w << "x" << h;
            const glm::vec3 wheels = lens().worldToScreenPoint(at, w, h);
            // The opposite limit: a camera that made room for the roof by looking up too far would
            // lose the wheels below the bottom edge.
            EXPECT_GT(wheels.y, 0.0f) << w << "x" << h;
        }
    }
}

}  // namespace
}  // namespace camera_test

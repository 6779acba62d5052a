// data/selection.json: the shipped file reads and sets the selection camera; a bad one is refused
// with its place.
#include "content/SelectionSettings.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "game/camera/CameraSelection.h"

namespace {

// Checks the settings reader from both sides. The shipped file goes through loadFile and applyTo,
// and its values are held to loose bounds, so a designer can tune them without touching the test.
// Small texts go through parse, where the refusal must contain a given fragment. A result carries
// settings or an error, so ok() is asserted before the settings are dereferenced.
TEST(SelectionSettingsTest, TheShippedFileSetsTheCameraAndTheRing) {
    const auto loaded = content::SelectionSettings::loadFile(std::filesystem::path(SLIPSTREAM_RESOURCE_DIR) /
                                                             "selection.json");
    ASSERT_TRUE(loaded.ok()) << loaded.error;
    const content::SelectionSettings& settings = *loaded.settings;
    EXPECT_GE(settings.blockCount, 4);
    EXPECT_GT(settings.blockLength, 0.0f);
    // The camera hovers behind the racer (−Z) and above it, looking ahead and down.
    EXPECT_LT(settings.posFromPlayerLand.z, 0.0f);
    EXPECT_GT(settings.posFromPlayerLand.y, 0.0f);
    EXPECT_GT(settings.rotationLand.x, 0.0f);
    CameraSelection camera;
    settings.applyTo(camera);
    EXPECT_EQ(camera.posFromPlayerAir, settings.posFromPlayerAir);
    EXPECT_EQ(camera.iniRotation, settings.iniRotation);
}

TEST(SelectionSettingsTest, ABadFileIsRefusedWithItsPlace) {
    struct Case {
        std::string text;
        const char* message;
    };
    // A complete camera section shared by the texts below, so that a case differs from the
    // accepted text only in the part it breaks.
    const char* camera = R"("camera": {"iniRotation": [0, 0, 0], "iniPosFromPlayerLand": [0, 0, 0],
        "posFromPlayerLand": [0, 0, 0], "rotationLand": [0, 0, 0], "iniPosFromPlayerAir": [0, 0, 0],
        "posFromPlayerAir": [0, 0, 0], "rotationAir": [0, 0, 0]})";
    const std::string ok =
        std::string("{") + camera + R"(, "scenery": {"blockCount": 6, "blockLength": 100}})";
    // Proves that the shared text is accepted as it stands. Without this, a mistake in the camera
    // section could get the cases refused for the wrong reason.
    ASSERT_TRUE(content::SelectionSettings::parse(ok, "s.json").ok());
    const Case cases[] = {
        {R"({"scenery": {"blockCount": 6, "blockLength": 100}})", "s.json"},
        {"{" + std::string(camera) + R"(, "scenery": {"blockCount": 2, "blockLength": 100}})",
         "s.json: scenery.blockCount: the ring needs 4 to 32 blocks, found 2"},
        {"{" + std::string(camera) + R"(, "scenery": {"blockCount": 6, "blockLength": 0}})",
         "scenery.blockLength"},
        {"{" + std::string(camera) + R"(, "scenery": {"blockCount": 6, "blockLength": 100, "blocks": 3}})",
         "scenery.blocks: unknown key"},
    };
    for (const Case& c : cases) {
        const auto refused = content::SelectionSettings::parse(c.text, "s.json");
        ASSERT_FALSE(refused.ok()) << c.text;
        // A substring search, so a case may give the full message, as for the blockCount of 2 that
        // lies below 4, or only the key's path.
        EXPECT_NE(refused.error.find(c.message), std::string::npos) << refused.error;
    }
}

}  // namespace

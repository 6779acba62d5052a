// The racers' scene data: the shipped data/racing.json loads and sets up the layers; bad input is
// refused with one message naming the file, the place and the problem.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "content/RacingSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "support/SceneFixture.h"

namespace {

// If the file cannot be opened the result is empty, and Json::parse() in the refusal test then
// throws, so that test fails at once.
std::string shippedText() {
    std::ifstream in(std::filesystem::path(SLIPSTREAM_RESOURCE_DIR) / "racing.json");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class RacingSettingsScene : public testing_support::SceneFixture {};

TEST_F(RacingSettingsScene, ShippedFileLoadsAndSetsUpTheLayers) {
    const auto loaded =
        content::RacingSettings::loadFile(std::filesystem::path(SLIPSTREAM_RESOURCE_DIR) / "racing.json");
    // Stops the test here, with the loader's message, because the next line reads settings, which
    // is empty after a refusal.
    ASSERT_TRUE(loaded.ok()) << loaded.error;
    const content::RacingSettings& s = *loaded.settings;
    EXPECT_EQ(s.playerBody.mass, 1000.0f);
    EXPECT_TRUE(s.playerBody.continuousCollision);
    EXPECT_EQ(s.opponentBody.layer, "Opponent");
    auto& physics = scene->getOrAddSystem<engine::PhysicsWorld>();
    // Has to come before the lookups below, since the layer names and the collision pairs are
    // taken from the file.
    s.applyPhysics(physics);
    const int player = physics.layerFromName("Player"), opponent = physics.layerFromName("Opponent"),
              ramp = physics.layerFromName("Ramp"), item = physics.layerFromName("Item"),
              def = physics.layerFromName("Default");
    ASSERT_EQ(def, 0);
    struct Case {
        int a, b;
        bool collide;
    };
    // The pairs expected not to collide matter as much as the others: opponents pass through
    // items, and the player ignores the default layer and other bodies on its own layer.
    const Case cases[] = {{player, opponent, true},   {player, ramp, true},    {player, item, true},
                          {opponent, opponent, true}, {opponent, item, false}, {player, def, false},
                          {player, player, false}};
    for (const Case& c : cases)
        EXPECT_EQ(physics.layersCollide(c.a, c.b), c.collide) << c.a << "-" << c.b;
    // The step is global and not part of the scene, so this shows that applyPhysics() or the
    // fixture left it at 0.02.
    EXPECT_EQ(engine::Time::fixedDeltaTime(), 0.02f);
}

// Each case makes one change to a copy of the shipped file, so that change is the only thing to
// refuse and the whole message can be compared. Some cases rely on the order in that file: erasing
// layer 3 has to remove "Ramp", and layer 5 has to be a different one.
TEST(RacingSettingsRefusals, BadInputNamesTheFileThePlaceAndTheProblem) {
    using Json = nlohmann::ordered_json;
    const Json good = Json::parse(shippedText());
    struct Case {
        const char* what;
        // Changes the copy in place; the good document itself is never touched.
        std::function<void(Json&)> spoil;
        std::string message;
    };
    const Case cases[] = {
        {"unknown key", [](Json& j) { j["player"]["mas"] = 1; }, "racing.json: player.mas: unknown key"},
        {"missing key", [](Json& j) { j["player"]["body"].erase("mass"); },
         "racing.json: player.body: missing required key \"mass\""},
        {"wrong type", [](Json& j) { j["player"]["v0z"] = "fast"; },
         "racing.json: player.v0z: expected a number, found a text (\"fast\")"},
        {"mass not above 0", [](Json& j) { j["player"]["body"]["mass"] = 0; },
         "racing.json: player.body.mass: must be above 0, found 0"},
        {"negative deltaSensitive", [](Json& j) { j["player"]["deltaSensitive"] = -1; },
         "racing.json: player.deltaSensitive: must not be below 0, found -1"},
        {"unknown body layer", [](Json& j) { j["player"]["body"]["layer"] = "Players"; },
         "racing.json: player.body.layer: \"Players\" is not one of the physics.layers"},
        {"collision with an unknown layer", [](Json& j) { j["physics"]["collisions"][0][1] = "Road"; },
         "racing.json: physics.collisions[0]: \"Road\" is not one of the physics.layers"},
        {"layer named twice", [](Json& j) { j["physics"]["layers"][5] = "Ramp"; },
         "racing.json: physics.layers[5]: the layer \"Ramp\" is named twice"},
        {"layer 0 not Default", [](Json& j) { j["physics"]["layers"][0] = "Road"; },
         "racing.json: physics.layers[0]: layer 0 must be \"Default\""},
        {"a needed layer missing", [](Json& j) { j["physics"]["layers"].erase(3); },
         "racing.json: physics.layers: the layer \"Ramp\" is missing"},
        {"bad vector",
         [](Json& j) {
             j["player"]["body"]["colliderSize"] = Json::array({1, 2});
         },
         "racing.json: player.body.colliderSize: expected [x, y, z], found a list"},
        {"flat collider", [](Json& j) { j["player"]["body"]["colliderSize"][1] = 0; },
         "racing.json: player.body.colliderSize: each side must be above 0"},
        {"step too long", [](Json& j) { j["physics"]["fixedDeltaTime"] = 0.5; },
         "racing.json: physics.fixedDeltaTime: must be from 0.001 to 0.1, found 0.5"},
        {"opponent body wrong", [](Json& j) { j["opponent"]["body"]["useGravity"] = 1; },
         "racing.json: opponent.body.useGravity: expected a boolean, found the number 1"},
    };
    // The spoiled copy is turned back into text, so each case goes through the same parsing as a
    // real file.
    for (const Case& c : cases) {
        Json spoiled = good;
        c.spoil(spoiled);
        const auto result = content::RacingSettings::parse(spoiled.dump(), "racing.json");
        // Ends the whole test at the first bad file that is accepted, since its message would mean
        // nothing.
        ASSERT_FALSE(result.ok()) << c.what;
        EXPECT_EQ(result.error, c.message) << c.what;
        EXPECT_FALSE(result.settings.has_value()) << c.what << ": a refused file hands out nothing";
    }
    // rfind() with position 0 looks only at the start, so a result of 0 means that the message
    // begins with this text. What follows it is left open.
    EXPECT_EQ(content::RacingSettings::parse("{\"about\": 1,", "racing.json")
                  .error.rfind("racing.json: not valid JSON", 0),
              0u);
    // Written as text because a Json object holds a key only once and could not carry the
    // duplicate.
    EXPECT_EQ(content::RacingSettings::parse(R"({"about": "a", "about": "b"})", "racing.json").error,
              "racing.json: about: the key is given twice");
    // Here the message begins with the full path, while parse() uses the name it is given. The
    // reason in brackets is the system's own wording for a missing file.
    EXPECT_EQ(content::RacingSettings::loadFile("/nonexistent/racing.json").error,
              "/nonexistent/racing.json: cannot be read (No such file or directory)");
}

}  // namespace

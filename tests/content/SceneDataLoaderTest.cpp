// The scene data loader: broken files are refused with one message naming the file, the place
// and the fault; absent optional fields keep their defaults; every shipped data file loads.
#include "content/SceneDataLoader.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/storage/KeyValueStore.h"
#include "engine/storage/LogCapture.h"
#include "engine/storage/TempDir.h"
#include "game/persistence/Database.h"
#include "game/race/CoreConfigComponent.h"
#include "support/ShippedScenes.h"

namespace {

using Json = nlohmann::ordered_json;
using content::SceneDataLoader;

// The smallest file the game accepts: variant, one racer, the shots-off checkpoint list and the
// four global upgrade records; everything else is left to the construction defaults.
Json minimalScene() {
    // The empty upgrade objects matter: the keys are required although their fields are optional.
    // The shots-on checkpoint list is left out, which is accepted because gameShots is Off; a case
    // below switches shots on and expects a refusal.
    return Json::parse(R"({
        "gameDirection": "Forward", "gameStaticType": "Heavy", "gameShots": "Off", "gameRamps": "On",
        "gameEnvironment": "Land", "gameDaytime": "Day", "playersCategory": "Vehicle", "playersAnimation": "None",
        "players": [{"name": "Solo", "model": "vehicle.coupe",
                     "speed": {"upgrade": {}}, "turbo": {"upgrade": {}},
                     "combo": {"upgrade": {}}, "hit": {"upgrade": {}}}],
        "checkpointTimes_ShotsOff": [30],
        "speedUpgrade": {}, "turboUpgrade": {}, "comboUpgrade": {}, "hitUpgrade": {}
    })");
}

std::string writeFile(const TempDir& folder, const std::string& name, const std::string& text) {
    const std::string path = folder.file(name);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // a test opens the path for reading.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// One row of the table of faults. A row uses either an edit or a whole text: when an edit is
// given, the text is ignored.
struct Broken {
    std::string name;                 // test name
    std::function<void(Json&)> edit;  // applied to the minimal scene, unless `text` is given
    std::string text;                 // the whole file, for faults JSON values cannot express
    // Pieces that must occur somewhere in the message. Their order is not checked, so the wording
    // between them may change freely.
    std::vector<std::string> fragments;
};

// The test framework finds this overload through the argument's namespace and prints the case name
// in failures instead of a dump of the struct.
void PrintTo(const Broken& broken, std::ostream* out) {
    *out << broken.name;
}

// Works on text because a JSON object in memory cannot hold the same key twice. The value is
// inserted as it stands, so a string has to bring its own quotes.
std::string withDuplicate(const std::string& key, const std::string& value) {
    std::string text = minimalScene().dump();
    const std::string at = "\"" + key + "\":";
    // Inserts before the first place the key occurs, giving
    // "gameDirection":"Backward","gameDirection":"Forward". The key must exist in the minimal
    // scene, otherwise the insert throws while the table is being built. For "model" the first
    // place is inside the racer, hence the expected path players[0].model.
    text.insert(text.find(at), at + value + ",");
    return text;
}

// Returns a reference, so edits land in the scene itself. Indexing a missing key on the result
// creates it, which is how cases add fields that the minimal scene leaves out.
Json& racer(Json& scene) {
    return scene["players"][0];
}

// A row is meant to carry one fault, so that the message can be tied to it. The range cases sit
// beyond their types: 4294967296 is 2 to the power 32, too large for a 32-bit integer, and 1e39
// exceeds the largest float, about 3.4e38. Rows with a null edit supply broken text directly.
const Broken brokenFiles[] = {
    {"NotJson", nullptr, R"({"gameDirection": "Forward",)", {"not valid JSON", "line 1"}},
    {"EmptyFile", nullptr, " ", {"not valid JSON"}},
    {"TopLevelNotObject", nullptr, "[1, 2]", {"(top level)", "expected an object, found a list"}},
    {"DuplicateKey",
     nullptr,
     withDuplicate("gameDirection", "\"Backward\""),
     {"gameDirection", "given twice"}},
    {"DuplicateNestedKey",
     nullptr,
     withDuplicate("model", "\"vehicle.truck\""),
     {"players[0].model", "given twice"}},
    {"WrongTypeNumber",
     [](Json& s) { racer(s)["speed"]["speedPlayerMax"] = "fast"; },
     "",
     {"players[0].speed.speedPlayerMax", "expected a number", "\"fast\""}},
    {"WrongTypeBooleanForNumber",
     [](Json& s) { s["metersFactor"] = true; },
     "",
     {"metersFactor", "expected a number", "boolean"}},
    {"FractionForWholeNumber",
     [](Json& s) { s["turbosToEnable"] = 2.5; },
     "",
     {"turbosToEnable", "expected a whole number", "2.5"}},
    {"WholeNumberOutOfRange",
     [](Json& s) { s["maxCombos"] = 4294967296ULL; },
     "",
     {"maxCombos", "out of range"}},
    {"FloatOutOfRange",
     [](Json& s) { racer(s)["speed"]["speedPlayerMax"] = 1e39; },
     "",
     {"players[0].speed.speedPlayerMax", "out of range"}},
    {"UnknownEnumName",
     [](Json& s) { s["gameDirection"] = "Sideways"; },
     "",
     {"gameDirection", "unknown GameDirection \"Sideways\"", "Forward, Backward, Static"}},
    {"EnumAsNumber",
     [](Json& s) { s["gameShots"] = 0; },
     "",
     {"gameShots", "expected the name of a GameShots", "On, Off"}},
    {"UnknownTheme",
     [](Json& s) { s["themeIni"] = "Desert"; },
     "",
     {"themeIni", "unknown ThemeId \"Desert\""}},
    {"MissingVariantSetting",
     [](Json& s) { s.erase("playersCategory"); },
     "",
     {"(top level)", "missing required key \"playersCategory\""}},
    {"MissingRoster", [](Json& s) { s.erase("players"); }, "", {"missing required key \"players\""}},
    {"RosterNotList",
     [](Json& s) { s["players"] = Json::object(); },
     "",
     {"players", "expected a list of racers"}},
    {"EmptyRoster", [](Json& s) { s["players"] = Json::array(); }, "", {"players", "roster is empty"}},
    {"RacerNotObject",
     [](Json& s) { s["players"] = Json::array({5}); },
     "",
     {"players[0]", "expected an object, found the number 5"}},
    {"RacerWithoutModel",
     [](Json& s) { racer(s).erase("model"); },
     "",
     {"players[0]", "missing required key \"model\""}},
    {"RacerWithUnknownModel",
     [](Json& s) { racer(s)["model"] = "vehicle.hatchbak"; },
     "",
     {"players[0].model", "unknown model \"vehicle.hatchbak\" (did you mean \"vehicle.hatchback\"?)"}},
    {"RosterTooLong",
     [](Json& s) {
         // One racer plus 100 copies makes 101, one over the limit. The copies also share the name
         // Solo, so this case needs the length to be reported rather than the repeated name.
         for (int i = 0; i < 100; ++i)
             s["players"].push_back(racer(s));
     },
     "",
     {"players", "has 101 entries, more than the 100 allowed"}},
    {"RacerWithEmptyName", [](Json& s) { racer(s)["name"] = ""; }, "", {"players[0].name", "needs a name"}},
    {"RacerNameUsedTwice",
     [](Json& s) { s["players"].push_back(racer(s)); },
     "",
     {"players[1].name", "\"Solo\" is used by an earlier racer"}},
    {"RacerWithoutUpgradeState",
     [](Json& s) { racer(s)["combo"].erase("upgrade"); },
     "",
     {"players[0].combo", "missing required key \"upgrade\""}},
    {"MissingGlobalUpgrade",
     [](Json& s) { s.erase("hitUpgrade"); },
     "",
     {"missing required key \"hitUpgrade\""}},
    {"SelectedCheckpointListEmpty",
     [](Json& s) { s["checkpointTimes_ShotsOff"] = Json::array(); },
     "",
     {"checkpointTimes_ShotsOff", "empty", "gameShots Off"}},
    {"ShotsOnWithoutItsCheckpointList",
     [](Json& s) { s["gameShots"] = "On"; },
     "",
     {"missing required key \"checkpointTimes_ShotsOn\"", "gameShots is On"}},
    {"CheckpointTimeNotPositive",
     [](Json& s) {
         // The first time is valid, so the message has to point at index 1. A braced list of plain
         // numbers becomes a JSON array.
         s["checkpointTimes_ShotsOff"] = {30, 0};
     },
     "",
     {"checkpointTimes_ShotsOff[1]", "1 seconds or more", "found 0"}},
    // Shorter than a frame the race never reaches its score; a few frames end it before it began.
    {"CheckpointTimeBelowAFrame",
     [](Json& s) { s["checkpointTimes_ShotsOff"] = {1e-45}; },
     "",
     {"checkpointTimes_ShotsOff[0]", "1 seconds or more"}},
    {"CheckpointTimeOfAFewFrames",
     [](Json& s) {
         // A test for times above 0 would let 0.02 through; the limit is a full second. Placing it
         // last shows that checking goes on past the valid entries.
         s["checkpointTimes_ShotsOff"] = {30, 25, 0.02};
     },
     "",
     {"checkpointTimes_ShotsOff[2]", "1 seconds or more", "found 0.02"}},
    {"NumCombosAddTimeBelowOne",
     [](Json& s) { s["numCombosAddTime"] = 0; },
     "",
     {"numCombosAddTime", "1 or more, found 0"}},
    {"TurbosToEnableBelowOne", [](Json& s) { s["turbosToEnable"] = 0; }, "", {"turbosToEnable", "1 or more"}},
    {"NegativeRacerDuration",
     [](Json& s) { racer(s)["turbo"]["turboDuration"] = -1; },
     "",
     {"players[0].turbo.turboDuration", "0 or more, found -1"}},
    {"NegativeGlobalDuration",
     [](Json& s) { s["immuneDuration"] = -2; },
     "",
     {"immuneDuration", "0 or more"}},
    {"NegativeTrafficSpeed",
     [](Json& s) { s["speedTraffic_GameDirectionBW"] = -7; },
     "",
     {"speedTraffic_GameDirectionBW", "0 or more"}},
    {"ThemeChangeWindowReversed",
     [](Json& s) { s["themeChangeTimeMin"] = 40; },
     "",
     {"themeChangeTimeMin", "after the latest 30"}},
    {"MetersFactorZero", [](Json& s) { s["metersFactor"] = 0; }, "", {"metersFactor", "above 0"}},
    {"HitSpeedsUp",
     [](Json& s) { racer(s)["hit"]["hitSpeedDec"] = 5; },
     "",
     {"players[0].hit.hitSpeedDec", "0 or below"}},
    {"SpeedAboveCap",
     [](Json& s) { racer(s)["speed"]["speedPlayer_GameDirectionFW"] = 120; },
     "",
     {"players[0].speed", "normal speed 120 is above the speed cap 100"}},
    {"SpeedAboveCapOnlyWhenUpgraded",
     [](Json& s) {
         // Valid as bought, with 90 under the default cap of 100. Five levels give 90 + 5 x 4 =
         // 110 against a cap of 100 + 5 x 1 = 105. The speed already passes the cap at four
         // levels, 106 against 104, yet the expected message speaks of the highest level, 5.
         racer(s)["speed"]["speedPlayer_GameDirectionFW"] = 90;
         racer(s)["speed"]["upgrade"]["upgradeableLevels"] = 5;
         s["speedUpgrade"] = {{"levelDeltaSpeed", 4}, {"levelDeltaSpeedMax", 1}};
     },
     "",
     {"players[0].speed", "at 5 bought levels", "above the speed cap"}},
    {"HitTurnsIntoBoostWhenUpgraded",
     [](Json& s) {
         // A hit starts by slowing the racer by 2, and each level adds 1: two levels reach 0,
         // which is still allowed, and the third gives +1, a boost.
         racer(s)["hit"]["hitSpeedDec"] = -2;
         racer(s)["hit"]["upgrade"]["upgradeableLevels"] = 3;
         s["hitUpgrade"]["levelDeltaSpeed"] = 1;
     },
     "",
     {"players[0].hit.hitSpeedDec", "at 3 bought levels", "speed the racer up"}},
    {"DurationNegativeWhenUpgraded",
     [](Json& s) {
         // Three levels take 0.1 down by 3 x 0.05 to -0.05. The base duration is fine alone, so
         // the fault appears only when the upgrades are worked in.
         racer(s)["hit"]["hitDuration"] = 0.1;
         racer(s)["hit"]["upgrade"]["upgradeableLevels"] = 3;
         s["hitUpgrade"]["levelDeltaDuration"] = -0.05;
     },
     "",
     {"players[0].hit.hitDuration", "at 3 bought levels the duration would be"}},
    {"UpgradedLevelsAbovePurchasable",
     [](Json& s) {
         // Four levels bought where three can be bought. A braced list made up of pairs that start
         // with a string becomes a JSON object, and it replaces the whole upgrade record.
         racer(s)["hit"]["upgrade"] = {{"upgradeableLevels", 3}, {"upgradedLevels", 4}};
     },
     "",
     {"players[0].hit.upgrade.upgradedLevels", "0..3", "found 4"}},
    {"UpgradedLevelsNegative",
     [](Json& s) { racer(s)["speed"]["upgrade"]["upgradedLevels"] = -1; },
     "",
     {"players[0].speed.upgrade.upgradedLevels", "found -1"}},
    {"UpgradeableLevelsNegative",
     [](Json& s) { racer(s)["turbo"]["upgrade"]["upgradeableLevels"] = -1; },
     "",
     {"players[0].turbo.upgrade.upgradeableLevels", "0 or more"}},
    {"StartLevelAboveScale",
     [](Json& s) {
         // The scale has 6 levels, so a start at 7 lies outside it even before a level is bought.
         racer(s)["combo"]["upgrade"] = {{"startLevel", 7}, {"totalLevels", 6}};
     },
     "",
     {"players[0].combo.upgrade.startLevel", "above totalLevels 6"}},
    {"EmptyLevelScale",
     [](Json& s) { racer(s)["combo"]["upgrade"]["totalLevels"] = 0; },
     "",
     {"players[0].combo.upgrade.totalLevels", "1 or more"}},
    {"UnknownTopLevelKey",
     [](Json& s) { s["metersFactr"] = 15; },
     "",
     {"metersFactr", "unknown key", "did you mean \"metersFactor\"?"}},
    {"UnknownNestedKey",
     [](Json& s) { racer(s)["speed"]["colour"] = "red"; },
     "",
     {"players[0].speed.colour", "unknown key"}},
    {"PositionTooShort",
     [](Json& s) {
         // Two coordinates instead of three: the fault belongs to the list, so the expected path
         // has no index.
         racer(s)["iniGameplayPosition"] = {0, 0};
     },
     "",
     {"players[0].iniGameplayPosition", "expected a position [x, y, z], found a list of 2"}},
    {"PositionWithText",
     [](Json& s) {
         // The length is right here, so the message must name the one bad element, index 1.
         racer(s)["iniSelectionPositionAir"] = {0, "up", 0};
     },
     "",
     {"players[0].iniSelectionPositionAir[1]", "expected a number"}},
};

// Holds no state of its own; it exists to hand a table row to the parameterised test.
class BrokenSceneFile : public ::testing::TestWithParam<Broken> {};

// Runs once per row: builds the text, writes it to a real file, loads it and inspects the single
// error. Going through a file lets the test check that the message begins with the full path.
TEST_P(BrokenSceneFile, IsRefusedWithOneMessageNamingFilePlaceAndFault) {
    const Broken& broken = GetParam();
    std::string text = broken.text;
    // A null edit converts to an empty function, which tests false, and the row's own text is then
    // used unchanged.
    if (broken.edit) {
        // A fresh scene per row, so one row's edit cannot leak into another.
        Json scene = minimalScene();
        broken.edit(scene);
        text = scene.dump(2);
    }
    TempDir folder;
    const std::string path = writeFile(folder, "broken-scene.json", text);

    const SceneDataLoader::Result result = SceneDataLoader::loadFile(path);

    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error.rfind(path + ": ", 0), 0u) << result.error;  // starts with the file
    // A line break would mean a second message or a multi-line one; callers can rely on one line.
    EXPECT_EQ(result.error.find('\n'), std::string::npos) << result.error;
    // These checks are not fatal, so one run lists the missing fragments together.
    for (const std::string& fragment : broken.fragments) {
        EXPECT_NE(result.error.find(fragment), std::string::npos) << "missing \"" << fragment << "\" in\n"
                                                                  << result.error;
    }
}

// Row names become part of the test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Table, BrokenSceneFile, ::testing::ValuesIn(brokenFiles),
                         [](const auto& test) { return test.param.name; });

TEST(SceneDataLoader, MinimalFileTakesConstructionDefaults) {
    const auto result = SceneDataLoader::parse(minimalScene().dump(), "minimal.json");
    ASSERT_TRUE(result.ok()) << result.error;
    const CoreConfig& loaded = result.data->config;
    // Most expectations come from a default-constructed configuration, so changing a default in
    // the code does not break this test.
    const CoreConfig defaults;
    EXPECT_EQ(loaded.accelPlayerFw, defaults.accelPlayerFw);
    EXPECT_EQ(loaded.accelOpponentBw_GameDirectionBW, defaults.accelOpponentBw_GameDirectionBW);
    EXPECT_EQ(loaded.speedSlowTraffic_GameDirectionBW, defaults.speedSlowTraffic_GameDirectionBW);
    EXPECT_EQ(loaded.turbosToEnable, defaults.turbosToEnable);
    EXPECT_EQ(loaded.themeIni, defaults.themeIni);
    EXPECT_EQ(loaded.metersFactor, defaults.metersFactor);
    EXPECT_EQ(loaded.numCombosAddTime, defaults.numCombosAddTime);
    EXPECT_EQ(loaded.maxCombos, defaults.maxCombos);
    EXPECT_EQ(loaded.distSlipsteam_GameDirectionBW, defaults.distSlipsteam_GameDirectionBW);
    EXPECT_TRUE(loaded.checkpointTimes_ShotsOn.empty());  // the list shots Off never reads

    ASSERT_EQ(loaded.players.size(), 1u);
    const CoreConfig::PlayerData& racer = loaded.players[0];
    const CoreConfig::PlayerData fresh;
    EXPECT_EQ(racer.iniSelectionPositionLand, fresh.iniSelectionPositionLand);
    EXPECT_EQ(racer.iniGameplayPosition, fresh.iniGameplayPosition);
    EXPECT_EQ(racer.speed.speedPlayerMax, fresh.speed.speedPlayerMax);
    EXPECT_EQ(racer.hit.hitDuration, fresh.hit.hitDuration);
    // Written as a number, unlike its neighbours, so changing the default level scale does fail
    // here.
    EXPECT_EQ(racer.turbo.upgrade.totalLevels, 10);
    // The link to the live racer is not something a scene file fills; it stays null after loading.
    EXPECT_EQ(racer.player, nullptr);
    // Names and models are kept in a list beside the configuration, matched to the players by
    // index.
    EXPECT_EQ(result.data->racers[0].name, "Solo");
    EXPECT_EQ(result.data->racers[0].model, "vehicle.coupe");
}

TEST(SceneDataLoader, ReadsWrittenValuesIntoTheirFields) {
    Json scene = minimalScene();
    scene["gameDirection"] = "Static";
    scene["gameStaticType"] = "Light";
    // Shots on makes the shots-on list required, so this line and the next belong together;
    // without the list the scene would be refused.
    scene["gameShots"] = "On";
    scene["checkpointTimes_ShotsOn"] = {35, 28.5};
    scene["themeIni"] = "Theme01";
    scene["numCombosAddTime"] = 4;
    racer(scene)["iniSelectionPositionAir"] = {6, -9994, -16.5};
    racer(scene)["speed"]["speedPlayer_GameShots"] = 47.5;
    racer(scene)["hit"]["upgrade"] = {{"startLevel", 2}, {"upgradeableLevels", 5}, {"totalLevels", 6}};
    scene["hitUpgrade"] = {{"levelDeltaSpeed", 1}, {"levelDeltaDuration", -0.03}};

    const auto result = SceneDataLoader::parse(scene.dump(), "written.json");
    ASSERT_TRUE(result.ok()) << result.error;
    const CoreConfig& loaded = result.data->config;
    EXPECT_EQ(loaded.gameDirection, GameDirection::Static);
    EXPECT_EQ(loaded.gameStaticType, GameStaticType::Light);
    // The accessor picks the list that fits gameShots. The minimal scene's shots-off list, with
    // its single 30, is still present and must not be returned.
    EXPECT_EQ(loaded.checkpointTimes(), (std::vector<float>{35, 28.5f}));
    EXPECT_EQ(loaded.themeIni, ThemeId::Theme01);
    EXPECT_EQ(loaded.numCombosAddTime, 4);
    EXPECT_EQ(loaded.players[0].iniSelectionPositionAir, glm::vec3(6, -9994, -16.5f));
    // The getter takes the configuration because the choice of base speed depends on the variant.
    // With shots on and no levels bought, the written 47.5 comes out unchanged.
    EXPECT_EQ(loaded.players[0].speed.SpeedPlayerUpgraded(loaded), 47.5f);
    // Starting at 2 with 5 levels to buy would reach 7, but the scale ends at 6, so 6 is the
    // answer.
    EXPECT_EQ(loaded.players[0].hit.upgrade.MaxUpgradeableLevel(), 6);
    EXPECT_FLOAT_EQ(loaded.hitUpgrade.levelDeltaDuration, -0.03f);
}

TEST(SceneDataLoader, MissingFileNamesTheFile) {
    TempDir folder;
    // Just a path in the temporary folder; nothing is written there.
    const std::string path = folder.file("absent.json");
    const auto result = SceneDataLoader::loadFile(path);
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.error.find(path + ": cannot be read"), std::string::npos) << result.error;
}

TEST(SceneDataLoader, LoadIntoRefusesOnceAndLeavesTheConfigurationAlone) {
    TempDir folder;
    Json scene = minimalScene();
    scene["gameDirection"] = "Sideways";
    const std::string path = writeFile(folder, "bad.json", scene.dump());

    CoreConfig config;
    // Backward and the racer "Kept" act as markers: the file supplies neither, so a partial write
    // by the refused load would be visible in the last two checks.
    config.gameDirection = GameDirection::Backward;
    std::vector<content::RacerLook> racers{{"Kept", "vehicle.kept"}};
    // Has to exist before the load, as it collects what is logged from here on.
    LogCapture log;
    const auto error = content::SceneDataLoader::loadInto(path, config, racers);

    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("bad.json: gameDirection: unknown GameDirection"), std::string::npos) << *error;
    // The loader logs the refusal once itself and also returns it, so a caller that logs the
    // returned text would report it twice.
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find(*error), std::string::npos);
    EXPECT_EQ(config.gameDirection, GameDirection::Backward);
    EXPECT_EQ(racers[0].name, "Kept");
}

TEST(SceneDataLoader, LoadIntoFillsTheRegisteredConfiguration) {
    TempDir folder;
    const std::string path = writeFile(folder, "good.json", minimalScene().dump());
    CoreConfig config;
    // Registration comes before the load, while the roster is still empty. The load must then fill
    // this same object, which the address check below confirms.
    CoreConfigComponent::registerAndLoadLevels(config);
    std::vector<content::RacerLook> racers;

    // An empty optional means success; a value would be the error text.
    EXPECT_FALSE(content::SceneDataLoader::loadInto(path, config, racers).has_value());
    EXPECT_EQ(CoreConfig::Instance(), &config);
    EXPECT_EQ(config.players.size(), 1u);
    EXPECT_EQ(racers.size(), 1u);
    // The registered configuration is a local variable, so the static pointer is cleared before it
    // goes out of scope.
    CoreConfig::clearInstance();
}

TEST(SceneDataLoader, SummaryNamesVariantAndRoster) {
    content::SceneData scene;
    // The configuration keeps its defaults, so the first summary shows their names. The racer
    // count and the names come from this list, not from the configured players.
    scene.racers = {{"Comet", "vehicle.hatchback"}, {"Brick", "vehicle.truck"}};
    EXPECT_EQ(scene.summary(),
              "Forward · Vehicle · shots Off · ramps On · Land · Day · 2 racers: Comet, Brick");

    scene.config.gameDirection = GameDirection::Static;
    // The weight in brackets appears for a Static direction; the Forward summary above leaves it
    // out.
    scene.config.gameStaticType = GameStaticType::Light;
    scene.config.playersCategory = GameCategory::Animal;
    scene.config.gameShots = GameShots::On;
    scene.config.gameRamps = GameRamps::Off;
    scene.config.gameEnvironment = GameEnvironment::Air;
    scene.config.gameDaytime = GameDaytime::Night;
    // Keeps Comet and drops Brick, which also exercises the singular "1 racer".
    scene.racers.resize(1);
    EXPECT_EQ(scene.summary(),
              "Static (Light) · Animal · shots On · ramps Off · Air · Night · 1 racer: Comet");
}

TEST(ShippedSceneData, EveryFileLoadsWithAMeaningfulRoster) {
    for (const auto& file : testing_support::shippedSceneFiles()) {
        SCOPED_TRACE(file.string());
        const auto result = SceneDataLoader::loadFile(file);
        ASSERT_TRUE(result.ok()) << result.error;
        const CoreConfig& config = result.data->config;
        EXPECT_GE(config.players.size(), 6u);
        // The two lists are read side by side by index, so they must be equally long.
        EXPECT_EQ(result.data->racers.size(), config.players.size());

        // The first checkpoint gives about half a minute; later ones never give more.
        const std::vector<float>& times = config.checkpointTimes();
        // Fatal because the next lines read the first element.
        ASSERT_FALSE(times.empty());
        EXPECT_GE(times.front(), 25.0f);
        EXPECT_LE(times.front(), 40.0f);
        // Ascending order read backwards means the times never rise read forwards, and equal
        // neighbours are fine: 30, 25, 25 passes while 30, 20, 25 fails.
        EXPECT_TRUE(std::is_sorted(times.rbegin(), times.rend()));

        // Racers differ: no two share the same base tuning.
        for (size_t a = 0; a < config.players.size(); ++a) {
            // Starting at a + 1 compares a pair once and never a racer with itself; six racers
            // give 15 pairs.
            for (size_t b = a + 1; b < config.players.size(); ++b) {
                const auto& one = config.players[a];
                const auto& two = config.players[b];
                // Two racers count as the same only when these four values all agree, so a
                // difference in one is enough.
                EXPECT_FALSE(one.speed.speedPlayerBase(config) == two.speed.speedPlayerBase(config) &&
                             one.turbo.turboSpeedInc == two.turbo.turboSpeedInc &&
                             one.combo.comboSpeedInc == two.combo.comboSpeedInc &&
                             one.hit.hitSpeedDec == two.hit.hitSpeedDec)
                    << "racers " << a << " and " << b;
            }
        }
    }
}

TEST(ShippedSceneData, VariantsCoverTheTemplatesChoices) {
    // The flags gather over the whole set of files and are checked after the loop, so one file per
    // choice is enough and one file may cover several.
    bool backward = false, statics = false, shots = false, animals = false;
    for (const auto& file : testing_support::shippedSceneFiles()) {
        const auto result = SceneDataLoader::loadFile(file);
        ASSERT_TRUE(result.ok()) << result.error;
        const CoreConfig& config = result.data->config;
        backward |= config.gameDirection == GameDirection::Backward;
        statics |= config.gameDirection == GameDirection::Static;
        shots |= config.gameShots == GameShots::On;
        animals |= config.playersCategory == GameCategory::Animal;
    }
    EXPECT_TRUE(backward);
    EXPECT_TRUE(statics);
    EXPECT_TRUE(shots);
    EXPECT_TRUE(animals);
}

TEST(ShippedSceneData, TheBuildIsTheForwardVehicleGame) {
    const auto result =
        SceneDataLoader::loadFile(std::filesystem::path(SLIPSTREAM_RESOURCE_DIR) / "scene.json");
    ASSERT_TRUE(result.ok()) << result.error;
    // The full summary is pinned, so renaming, reordering or adding a racer in the shipped scene
    // needs a change here.
    EXPECT_EQ(result.data->summary(),
              "Forward · Vehicle · shots Off · ramps On · Land · Day · 6 racers: Comet, Brick, Dart, Nova, "
              "Drifter, Apex");
}

// A store from a build with a longer scale (or a damaged one) cannot buy the shipped racers more
// than their scale holds.
TEST(ShippedSceneData, SavedLevelsBeyondTheShippedScaleAreHeldToIt) {
    auto result = SceneDataLoader::loadFile(std::filesystem::path(SLIPSTREAM_RESOURCE_DIR) / "scene.json");
    ASSERT_TRUE(result.ok()) << result.error;
    CoreConfig& config = result.data->config;
    // A reference into the configuration, which the load below alters. The limit is therefore
    // worked out now and kept as a plain number.
    const auto& turbo = config.players.at(0).turbo.upgrade;
    // Levels that can still be bought, not a position on the scale: a start at 2 with a top of 6
    // would give 4.
    const int highest = turbo.MaxUpgradeableLevel() - turbo.startLevel;
    // With nothing to buy, the limit would be 0 and the turbo check could not tell holding to the
    // scale from resetting to 0.
    ASSERT_GT(highest, 0);

    engine::KeyValueStore store;
    // The store is installed before the saves, since the database calls below take no store and go
    // through the shared instance.
    engine::KeyValueStore::setInstance(&store);
    // Three situations for racer 0: turbo far above its limit, combo below zero, and hit at a
    // level that should be accepted.
    Database::SaveTurboUpgradedLevels(0, highest + 40);
    Database::SaveComboUpgradedLevels(0, -3);
    Database::SaveHitUpgradedLevels(0, highest);
    {
        // The inner block limits the capture to the loading step, so nothing logged before or
        // after is counted.
        LogCapture log;
        CoreConfigComponent::registerAndLoadLevels(config);
        // One line for the turbo level and one for the combo level; a hit level within its range
        // is taken silently.
        EXPECT_EQ(log.lines().size(), 2u);
    }
    const auto& racer = config.players.at(0);
    EXPECT_EQ(racer.turbo.upgrade.upgradedLevels, highest);
    EXPECT_EQ(racer.combo.upgrade.upgradedLevels, 0);
    // The saved hit level was taken from the turbo scale, so the expectation allows for a hit
    // scale that is shorter.
    EXPECT_EQ(racer.hit.upgrade.upgradedLevels,
              std::min(highest, racer.hit.upgrade.MaxUpgradeableLevel() - racer.hit.upgrade.startLevel));
    // The effect is checked as well as the stored number: the duration grows by the per-level step
    // times the held level, not by the 40 extra levels that were saved.
    EXPECT_FLOAT_EQ(
        racer.turbo.TurboDurationUpgraded(),
        racer.turbo.turboDuration + config.turboUpgrade.levelDeltaDuration * static_cast<float>(highest));
    // Both static pointers refer to objects local to this test, so they are cleared before those
    // objects are destroyed.
    CoreConfig::clearInstance();
    engine::KeyValueStore::setInstance(nullptr);
}

}  // namespace

// The track data file: the shipped file loads and fills the pools and the road; broken files are
// refused with one message naming the file, the place and the fault.
#include "content/TrackSettings.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/storage/LogCapture.h"
#include "engine/storage/TempDir.h"
#include "game/core/GameplayData.h"
#include "game/events/EventManager.h"
#include "game/racers/Player.h"
#include "game/track/TrackManager.h"
#include "support/FixtureRaceSetup.h"
#include "support/SceneFixture.h"

namespace {

using Json = nlohmann::ordered_json;
using content::TrackSettings;

// Checks the track data from its text to a running road. parse takes text and a name for its
// messages, loadFile returns settings or an error, and load logs the error and returns an
// optional. The table of bad files starts from minimalTrack, spoils it and looks for the message;
// the shipped file is checked for its content and then drives real pools and road blocks. Whether
// a template exists is not part of reading: unknownTemplate asks that afterwards, so a file can
// load and still name a template the scene lacks.
const std::filesystem::path shippedFile = std::filesystem::path(SLIPSTREAM_RESOURCE_DIR) / "track.json";

// The smallest file accepted: every kind the spawner asks for and every theme.
Json minimalTrack() {
    // The order of the kinds matters to the cases that spoil an entry by index: 3 is Coin and 6 is
    // RampCoin. Altogether the file asks for 7 + 3 * 4 = 19 copies, which the case for the overall
    // limit counts on.
    Json pools = Json::array();
    for (const char* kind : {"Turbo", "Checkpoint", "Opponent", "Coin", "Opponent_Slow", "Ramp", "RampCoin"})
        pools.push_back({{"type", kind}, {"templates", {{{"template", "thing"}, {"amount", 1}}}}});
    Json track;
    track["pools"] = pools;
    track["themes"] = Json::array();
    for (const char* theme : {"Theme01", "Theme02", "Theme03"})
        track["themes"].push_back(
            {{"theme", theme}, {"templates", {{{"template", "road"}, {"length", 100}, {"amount", 4}}}}});
    return track;
}

TEST(TrackSettingsTest, ShippedFileGivesEveryKindAndTheRoad) {
    const auto result = TrackSettings::loadFile(shippedFile);
    ASSERT_TRUE(result.ok()) << result.error;
    const TrackSettings& settings = *result.settings;

    ASSERT_EQ(settings.poolList.size(), 7u);
    // A single template may have an amount of 0, so a pool could load and still be empty; here the
    // sum over each pool has to be above 0.
    for (const auto& pool : settings.poolList)
        EXPECT_GT(pool.TotalAmount(), 0) << static_cast<int>(pool.type);
    const auto opponent = std::find_if(settings.poolList.begin(), settings.poolList.end(),
                                       [](const auto& pool) { return pool.type == PoolObjType::Opponent; });
    ASSERT_NE(opponent, settings.poolList.end());
    EXPECT_GE(opponent->templates.size(), 2u) << "several traffic models";

    // The city, the countryside and the coast, each with a few surfaces to draw from.
    ASSERT_EQ(settings.themeList.size(), 3u);
    for (size_t i = 0; i < settings.themeList.size(); ++i) {
        const auto& theme = settings.themeList[i];
        EXPECT_EQ(theme.themeID, static_cast<ThemeId>(i + 1));
        ASSERT_EQ(theme.templates.size(), 1u);
        EXPECT_EQ(theme.templates[0].length, 100.0f);
        EXPECT_GE(theme.TotalAmount(), 4) << "four copies cover the recycling";
        // Surfaces are kept by template name and not by theme. For a name without an entry at
        // throws, so a theme that lost its materials fails the test here.
        EXPECT_GE(settings.blockMaterials.at(theme.templates[0].templateName).size(), 3u);
    }
    EXPECT_EQ(settings.templateNames().front(), "item.turbo");
}

TEST(TrackSettingsTest, MinimalFileLoadsWithoutProps) {
    const auto result = TrackSettings::parse(minimalTrack().dump(), "track.json");
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_TRUE(result.settings->props.empty());
    EXPECT_TRUE(result.settings->blockMaterials.empty());
    // Seven pools name thing and three themes name road, so each name is listed once, with those
    // of the pools before those of the themes.
    EXPECT_EQ(result.settings->templateNames(), (std::vector<std::string>{"thing", "road"}));
}

TEST(TrackSettingsTest, BrokenFilesAreRefusedNamingThePlaceAndTheFault) {
    struct Case {
        const char* what;
        std::function<void(Json&)> change;
        const char* message;
    };
    // Each message is matched as a part of the error, so it may stop early, as the one for an
    // unknown surface does after the first name of its list. The file name in front is checked
    // separately in the loop below.
    const std::vector<Case> cases{
        {"unknown top key", [](Json& t) { t["pool"] = 1; }, "track.json: pool: unknown key"},
        {"pools missing", [](Json& t) { t.erase("pools"); }, "(top level): missing required key \"pools\""},
        {"pools empty", [](Json& t) { t["pools"] = Json::array(); }, "pools: the list is empty"},
        {"unknown kind", [](Json& t) { t["pools"][0]["type"] = "Rocket"; },
         "pools[0].type: unknown kind \"Rocket\""},
        {"None pooled", [](Json& t) { t["pools"][0]["type"] = "None"; },
         "pools[0].type: None is never pooled"},
        {"kind twice", [](Json& t) { t["pools"][1]["type"] = "Turbo"; },
         "pools[1].type: the kind Turbo is given twice"},
        {"kind missing", [](Json& t) { t["pools"].erase(6); }, "pools: no pool for the kind RampCoin"},
        {"no templates", [](Json& t) { t["pools"][2]["templates"] = Json::array(); },
         "pools[2].templates: the list is empty"},
        {"empty name", [](Json& t) { t["pools"][2]["templates"][0]["template"] = ""; },
         "pools[2].templates[0].template: the text is empty"},
        {"negative amount", [](Json& t) { t["pools"][3]["templates"][0]["amount"] = -2; },
         "pools[3].templates[0].amount: the amount -2 is below 0"},
        {"fractional amount", [](Json& t) { t["pools"][3]["templates"][0]["amount"] = 2.5; },
         "pools[3].templates[0].amount: expected a whole number, found the number 2.5"},
        {"amount as text", [](Json& t) { t["pools"][3]["templates"][0]["amount"] = "4"; },
         "pools[3].templates[0].amount: expected a whole number, found a text (\"4\")"},
        {"typo in entry", [](Json& t) { t["pools"][0]["templets"] = 1; }, "pools[0].templets: unknown key"},
        {"themes missing", [](Json& t) { t.erase("themes"); },
         "(top level): missing required key \"themes\""},
        {"unknown theme", [](Json& t) { t["themes"][0]["theme"] = "Theme04"; },
         "themes[0].theme: unknown theme \"Theme04\""},
        {"theme missing", [](Json& t) { t["themes"].erase(2); }, "themes: no blocks for the theme Theme03"},
        {"theme None", [](Json& t) { t["themes"][0]["theme"] = "None"; },
         "themes[0].theme: None is never used for blocks"},
        {"theme twice", [](Json& t) { t["themes"].push_back(t["themes"][0]); },
         "themes[3].theme: the theme Theme01 is given twice"},
        {"length missing", [](Json& t) { t["themes"][0]["templates"][0].erase("length"); },
         "themes[0].templates[0]: missing required key \"length\""},
        {"length zero", [](Json& t) { t["themes"][0]["templates"][0]["length"] = 0; },
         "themes[0].templates[0].length: the length 0 is not above 0"},
        {"empty materials", [](Json& t) { t["themes"][0]["templates"][0]["materials"] = Json::array(); },
         "themes[0].templates[0].materials: the list is empty"},
        {"material not a text",
         [](Json& t) {
             t["themes"][0]["templates"][0]["materials"] = {"road.concrete", 3};
         },
         "themes[0].templates[0].materials[1]: expected a text, found the number 3"},
        {"materials disagree",
         [](Json& t) {
             // The first entry gets concrete, and its copy is appended and then changed to gravel.
             // Both are called road, and since surfaces are kept per template name there is room
             // for only one set, so the second entry is refused.
             t["themes"][0]["templates"][0]["materials"] = {"road.concrete"};
             t["themes"][0]["templates"].push_back(t["themes"][0]["templates"][0]);
             t["themes"][0]["templates"][1]["materials"] = {"road.gravel"};
         },
         "themes[0].templates[1].materials: the template \"road\" was given other materials before"},
        {"unknown surface",
         [](Json& t) {
             t["themes"][1]["templates"][0]["materials"] = {"road.gravel", "road.lava"};
         },
         "themes[1].templates[0].materials[1]: \"road.lava\" is not a road surface (road.asphalt.grey, "},
        {"prop without position",
         [](Json& t) {
             // The number of braces matters: the outermost make the list, the next the prop and
             // the innermost a key with its value. With one pair fewer the JSON library would
             // build an object instead of a list, and the case would test another fault.
             t["props"] = {{{"template", "hills"}}};
         },
         "props[0]: missing required key \"posFromPlayer\""},
        {"prop position short",
         [](Json& t) {
             t["props"] = {{{"template", "hills"}, {"posFromPlayer", {1, 2}}}};
         },
         "props[0].posFromPlayer: expected a position [x, y, z], found a list"},
        {"about not a text", [](Json& t) { t["about"] = 3; }, "about: expected a text, found the number 3"},
        // Every copy is made before the race: a huge amount used to hang the start.
        {"amount too large", [](Json& t) { t["pools"][3]["templates"][0]["amount"] = 2147483647; },
         "pools[3].templates[0].amount: the amount 2147483647 is above the 500 copies one template may have"},
        {"copies too many in all",
         [](Json& t) {
             // Five times 500 on top of the 19 copies of the minimal file makes 2519. Each new
             // entry stays at the 500 allowed for one template, so only the overall limit is
             // broken.
             for (int i = 0; i < 5; ++i)
                 t["pools"][3]["templates"].push_back({{"template", "coin"}, {"amount", 500}});
         },
         "(top level): the pools and themes ask for 2519 copies, more than the 2000 allowed"},
        {"too many templates",
         [](Json& t) {
             // An amount of 0 keeps the copies below their own limit, so the number of entries is
             // the only fault.
             t["pools"][3]["templates"] = Json(std::vector<Json>(1001, {{"template", "c"}, {"amount", 0}}));
         },
         "pools[3].templates: has 1001 entries, more than the 1000 allowed"},
        {"too many props",
         [](Json& t) {
             t["props"] = Json(std::vector<Json>(1001, {{"template", "h"}, {"posFromPlayer", {0, 0, 0}}}));
         },
         "props: has 1001 entries, more than the 1000 allowed"},
    };
    for (const Case& c : cases) {
        // A fresh file for each case keeps an earlier fault from carrying over.
        Json track = minimalTrack();
        c.change(track);
        const auto result = TrackSettings::parse(track.dump(), "track.json");
        EXPECT_FALSE(result.ok()) << c.what;
        EXPECT_NE(result.error.find(c.message), std::string::npos) << c.what << ": " << result.error;
        EXPECT_EQ(result.error.rfind("track.json: ", 0), 0u) << c.what;
    }
}

TEST(TrackSettingsTest, TextFaultsAreRefusedBeforeReading) {
    const auto broken = TrackSettings::parse("{\"pools\": [", "track.json");
    EXPECT_NE(broken.error.find("track.json: not valid JSON"), std::string::npos) << broken.error;

    // The repeated key has to be written as text, since a Json object keeps one value per key. The
    // lists are also empty, a fault in itself, yet the double key is what gets reported, so it is
    // found before the content is judged.
    const auto twice = TrackSettings::parse(R"({"pools": [], "themes": [], "pools": []})", "track.json");
    EXPECT_EQ(twice.error, "track.json: pools: the key is given twice");
}

TEST(TrackSettingsTest, MissingFileIsLoggedOnceAndGivesNothing) {
    // The capture has to exist before load runs, because load reports the fault through the log
    // and hands back just an empty optional.
    LogCapture log;
    TempDir dir;
    EXPECT_FALSE(TrackSettings::load(dir.file("absent.json")).has_value());
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("absent.json: cannot be read"), std::string::npos) << log.errors()[0];
    EXPECT_FALSE(TrackSettings::load(dir.path()).has_value()) << "a folder is no file";
}

TEST(TrackSettingsTest, TemplatesTheSceneDoesNotDefineAreNamedWithTheirPlace) {
    const auto result = TrackSettings::loadFile(shippedFile);
    ASSERT_TRUE(result.ok()) << result.error;
    // A copy, because a prop is added below. The shipped file has one prop, so the new one gets
    // index 1; a second shipped prop would shift the expected message.
    TrackSettings settings = *result.settings;
    const auto allDefined = [](const std::string&) { return true; };
    EXPECT_EQ(settings.unknownTemplate(allDefined), std::nullopt);
    settings.props.push_back({"scenery.volcano", {}});
    const auto withoutVolcano = [](const std::string& name) { return name != "scenery.volcano"; };
    EXPECT_EQ(settings.unknownTemplate(withoutVolcano),
              "props[1].template: unknown template \"scenery.volcano\"");
    // The added volcano is still in the settings, but this predicate calls it defined, so the ramp
    // is the only unknown name left.
    const auto withoutRamp = [](const std::string& name) { return name != "item.ramp"; };
    EXPECT_EQ(settings.unknownTemplate(withoutRamp),
              "pools[5].templates[0].template: unknown template \"item.ramp\"");
}

// The shipped data drives the real pools and road on a scene whose templates are bare objects.
class ShippedTrackTest : public testing_support::SceneFixture {
protected:
    // GameplayData is static, so values from the race would reach the next test. It is reset after
    // the base has torn down the scene, which also wipes anything written on the way.
    void TearDown() override {
        SceneFixture::TearDown();
        GameplayData::reset();
    }
};

TEST_F(ShippedTrackTest, FillsEveryPoolOnePerFrameAndLaysTheRoad) {
    auto settings = TrackSettings::load(shippedFile);
    ASSERT_TRUE(settings.has_value());
    // The templates are defined before the pools ask for copies of them. Each factory captures the
    // name by value because it may be called after the loop variable is gone.
    for (const std::string& name : settings->templateNames())
        scene->defineTemplate(
            name, [name](engine::Scene& s) -> engine::GameObject& { return s.createObject(name); });

    std::vector<float> progress;
    struct Probe {
        std::vector<float>* seen;
        void loadingHandler(void*, LoadingEventArgs& args) { seen->push_back(args.Progress()); }
    } probe{&progress};
    EventManager::Loading.subscribe(&probe, &Probe::loadingHandler);

    auto& world = scene->createObject("Track");
    auto& pools = world.addComponent<PoolManager>();
    pools.poolList = settings->poolList;
    auto& generator = world.addComponent<TrackGenerator>();
    generator.themeList = settings->themeList;
    auto& manager = world.addComponent<TrackManager>();
    // One frame more than there are pools: at one pool a frame there must still be exactly seven
    // reports, the last of them at 1.
    frames(8);
    // Loading is static and probe is a local, so the subscription has to end before the test can
    // return, and a failed ASSERT below returns at once.
    EventManager::Loading.unsubscribe(&probe, &Probe::loadingHandler);

    ASSERT_EQ(progress.size(), 7u);
    EXPECT_EQ(progress.back(), 1.0f);
    for (const auto& entry : settings->poolList) {
        auto reply = EventManager::OnAskForFreeObj(entry.type);
        ASSERT_TRUE(reply.has_value());
        ASSERT_NE(reply->Obj(), nullptr);
        EXPECT_EQ(pools.GetPool(entry.type)->Size(), entry.TotalAmount());
    }

    auto* player = &scene->createObject("Racer").addComponent<Player>();
    // The setup is given the address of these times. As a local of the test they stay alive until
    // the race is ended below.
    const std::vector<float> checkpointTimes{30.0f};
    StartRaceEventArgs args(testing_support::fixtureRaceSetup(player, &checkpointTimes));
    EventManager::StartRace.raise(nullptr, args);
    std::vector<float> zs;
    for (const Block* block : manager.PlacedBlocks())
        zs.push_back(block->Obj()->transform().position().z);
    // Blocks of 100 units lie end to end from z 0. Three are out at the start, so a theme with
    // four copies has one left for recycling.
    EXPECT_EQ(zs, (std::vector<float>{0.0f, 100.0f, 200.0f}));
    EventManager::OnEndRace();
}

}  // namespace

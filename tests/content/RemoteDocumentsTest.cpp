// The shipped remote documents agree with data/: the committed .bytes are what the generator makes,
// they read back through the client's own reading, and applied to a roster they give data/'s tuning.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "content/RemoteConfigSettings.h"
#include "content/RemoteDocuments.h"
#include "content/SceneDataLoader.h"
#include "game/remoteconfig/NrbfString.h"
#include "game/remoteconfig/RemoteTuning.h"
#include "game/remoteconfig/SpreadsheetData.h"
#include "tools/sheet-documents/ShippedDocuments.h"

namespace {

const std::filesystem::path dataDir = SLIPSTREAM_RESOURCE_DIR;

std::vector<uint8_t> fileBytes(const std::filesystem::path& file) {
    // Binary mode stops newline translation, and the stream buffer iterators keep whitespace
    // bytes, so the comparison is byte for byte. A file that cannot be opened gives an empty
    // vector, which then fails in the caller's checks.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Unwraps a shipped document in two steps, from bytes to text and from text to sheets. The
// function returns a value, so it cannot use the fatal assertions; it records the failure and goes
// on with an empty text or empty data instead of reading an empty optional.
Quindar::SpreadsheetData shipped(const std::string& name) {
    const auto read =
        Quindar::NrbfString::deserialize(fileBytes(dataDir / "GoogleSpreadSheets" / (name + ".bytes")));
    EXPECT_TRUE(read.text.has_value()) << name << ": " << read.reason;
    auto data = Quindar::SpreadsheetData::fromJson(read.text.value_or(""));
    EXPECT_TRUE(data.has_value()) << name;
    return data.value_or(Quindar::SpreadsheetData{});
}

TEST(RemoteDocuments, TheShippedCopiesAreWhatTheGeneratorMakesFromData) {
    const auto made = content::RemoteDocuments::fromDataFolder(dataDir);
    ASSERT_TRUE(made.ok()) << made.error;
    // The count keeps the loop from passing with too few documents. Adding or removing one means
    // changing this number as well.
    ASSERT_EQ(made.documents.size(), 7u);
    for (const auto& document : made.documents) {
        // When this fails, data/ changed: run `make sheets` to write the shipped copies again.
        EXPECT_EQ(fileBytes(dataDir / "GoogleSpreadSheets" / (document.dataName + ".bytes")),
                  tools::shippedBytes(document))
            << document.dataName;
    }
}

TEST(RemoteDocuments, EveryVariantSharesTheShippedTuning) {
    const auto base = content::SceneDataLoader::loadFile(dataDir / "scene.json");
    ASSERT_TRUE(base.ok());
    // Whatever lies in the variants folder is loaded as a scene, so a file of another kind placed
    // there fails the test.
    for (const auto& entry : std::filesystem::directory_iterator(dataDir / "variants")) {
        const auto variant = content::SceneDataLoader::loadFile(entry.path());
        ASSERT_TRUE(variant.ok()) << variant.error;
        // A copy, so the variant's own values stay untouched for the comparison after the remote
        // documents have been applied over it.
        CoreConfig applied = variant.data->config;
        RemoteTuning::readRacers(shipped("racers").sheets, applied);
        RemoteTuning::readGeneralConfig(shipped("generalConfig").sheets, applied);
        // The document must fit the variant's roster: applying it may neither add racers nor drop
        // them.
        EXPECT_EQ(applied.players.size(), variant.data->config.players.size()) << entry.path();
        for (size_t i = 0; i < applied.players.size(); ++i)
            EXPECT_EQ(applied.players[i].speed.speedPlayerMax,
                      variant.data->config.players[i].speed.speedPlayerMax)
                << entry.path() << " racer " << i;
        // Exact equality is intended here and for the speed cap: the remote route has to yield the
        // same float as the scene file, not a near one.
        EXPECT_EQ(applied.metersFactor, variant.data->config.metersFactor) << entry.path();
    }
}

TEST(RemoteDocuments, AppliedToADefaultRosterTheyGiveTheTuningOfData) {
    const auto scene = content::SceneDataLoader::loadFile(dataDir / "scene.json");
    ASSERT_TRUE(scene.ok());
    const CoreConfig& expected = scene.data->config;
    // Starting from a default configuration means that a value of data/ which differs from the
    // default can match only if a document supplied it.
    CoreConfig config;
    // Gives the roster and both time lists the sizes found in data/ while their contents stay
    // placeholders. The checkpoint slots are set to 1, so a slot the reader skips shows up below
    // wherever data/ holds another time.
    config.players.resize(expected.players.size());
    config.checkpointTimes_ShotsOn.resize(expected.checkpointTimes_ShotsOn.size());
    config.checkpointTimes_ShotsOff.resize(expected.checkpointTimes_ShotsOff.size(), 1.0f);
    for (auto& t : config.checkpointTimes_ShotsOn)
        t = 1.0f;
    // The level scales are copied from the expected roster before the documents are read, so this
    // test does not show that the documents supply them.
    for (size_t i = 0; i < config.players.size(); ++i) {
        config.players[i].speed.upgrade.totalLevels = expected.players[i].speed.upgrade.totalLevels;
        config.players[i].turbo.upgrade.totalLevels = expected.players[i].turbo.upgrade.totalLevels;
        config.players[i].combo.upgrade.totalLevels = expected.players[i].combo.upgrade.totalLevels;
        config.players[i].hit.upgrade.totalLevels = expected.players[i].hit.upgrade.totalLevels;
    }
    // The four readers write into one configuration and the comparisons wait until the last has
    // run, so a later reader spoiling an earlier one's values would be noticed.
    RemoteTuning::readUpgrades(shipped("upgrades").sheets, config);
    RemoteTuning::readRacers(shipped("racers").sheets, config);
    RemoteTuning::readCheckpoints(shipped("checkpoints").sheets, config);
    RemoteTuning::readGeneralConfig(shipped("generalConfig").sheets, config);
    for (size_t i = 0; i < config.players.size(); ++i) {
        const auto& a = config.players[i];
        const auto& b = expected.players[i];
        // A sample from the speed, turbo, combo and hit groups, not a full comparison. A newly
        // added field is not covered until it gets a line here.
        EXPECT_EQ(a.speed.speedPlayer_GameDirectionFW, b.speed.speedPlayer_GameDirectionFW) << i;
        EXPECT_EQ(a.speed.speedPlayerMax, b.speed.speedPlayerMax) << i;
        EXPECT_EQ(a.speed.upgrade.upgradeableLevels, b.speed.upgrade.upgradeableLevels) << i;
        EXPECT_EQ(a.turbo.turboDuration, b.turbo.turboDuration) << i;
        EXPECT_EQ(a.combo.comboSpeedInc, b.combo.comboSpeedInc) << i;
        EXPECT_EQ(a.hit.hitSpeedDec, b.hit.hitSpeedDec) << i;
        EXPECT_EQ(a.hit.upgrade.startLevel, b.hit.upgrade.startLevel) << i;
    }
    // Whole lists are compared, so a changed length fails too.
    EXPECT_EQ(config.checkpointTimes_ShotsOn, expected.checkpointTimes_ShotsOn);
    EXPECT_EQ(config.checkpointTimes_ShotsOff, expected.checkpointTimes_ShotsOff);
    EXPECT_EQ(config.turboUpgrade.levelDeltaDuration, expected.turboUpgrade.levelDeltaDuration);
    EXPECT_EQ(config.accelPlayerBw, expected.accelPlayerBw);
    EXPECT_EQ(config.numCombosAddTime, expected.numCombosAddTime);
    EXPECT_EQ(config.distSlipsteam_GameDirectionBW, expected.distSlipsteam_GameDirectionBW);

    // Spawn data comes back as its own optional list instead of being written into the
    // configuration, so it is compared with its own file.
    const auto spawn = RemoteTuning::readSpawn(shipped("spawn").sheets);
    ASSERT_TRUE(spawn.has_value());
    const auto spawnFile = content::SpawnSettings::loadFile(dataDir / "spawn.json");
    ASSERT_TRUE(spawnFile.ok());
    // Equal sizes are required before both lists are indexed together; entry i must match entry i,
    // so the order counts as well.
    ASSERT_EQ(spawn->size(), spawnFile.data->spawnList.size());
    for (size_t i = 0; i < spawn->size(); ++i) {
        EXPECT_EQ((*spawn)[i].type, spawnFile.data->spawnList[i].type) << i;
        EXPECT_EQ((*spawn)[i].endDistMax_BS, spawnFile.data->spawnList[i].endDistMax_BS) << i;
    }
    // Here the document just has to be readable; its values are not compared.
    EXPECT_TRUE(RemoteTuning::readOpponent(shipped("opponent").sheets).has_value());
}

TEST(RemoteConfigSettings, TheShippedSettingsAreOfflineWithTheClientDefaults) {
    const auto loaded = content::RemoteConfigSettings::loadFile(dataDir / "remoteconfig.json");
    ASSERT_TRUE(loaded.ok()) << loaded.error;
    EXPECT_EQ(loaded.settings->webServiceUrl, "");
    EXPECT_EQ(loaded.settings->passPhrase, "");
    EXPECT_EQ(loaded.settings->databaseType, GoogleDatabase::DatabaseType::Real);
    EXPECT_EQ(loaded.settings->client.updatingDataTimeout, 4.0f);
    EXPECT_EQ(loaded.settings->client.recheckDataEachSeconds, 14400);
}

TEST(RemoteConfigSettings, RefusesWhatCouldNotWork) {
    // Pairs a settings text with its complete error message. The match is exact, so rewording a
    // message, or changing how the file and key are put in front of it, needs an edit here.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"webServiceUrl": "ftp://host"})",
         "s.json: webServiceUrl: expected an http:// or https:// address"},
        {R"({"webServiceUrl": "http://h/x?pass=1"})",
         "s.json: webServiceUrl: the base address may hold no query, fragment or spaces"},
        {R"({"databaseType": "Daily"})",
         "s.json: databaseType: unknown database type \"Daily\" (one of Real, Test, Disabled)"},
        {R"({"invalidDataRetries": -1})", "s.json: invalidDataRetries: must be 0 or more, found -1"},
        {R"({"passphrase": "x"})", "s.json: passphrase: unknown key (did you mean \"passPhrase\"?)"},
    };
    // The text is parsed directly and no file is opened; the name passed along appears as the
    // prefix of the message.
    for (const auto& [text, message] : cases)
        EXPECT_EQ(content::RemoteConfigSettings::parse(text, "s.json").error, message) << text;
}

}  // namespace

// The remote configuration reader: when it downloads, and how each document's sheets land in the
// tuning, including the values it refuses.
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/WallClock.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/LogCapture.h"
#include "game/camera/CameraFollow.h"
#include "game/core/CoreConfig.h"
#include "game/persistence/Database.h"
#include "game/remoteconfig/GoogleDatabase.h"
#include "game/remoteconfig/RemoteTuning.h"
#include "support/SceneFixture.h"

namespace {

using Json = nlohmann::ordered_json;
// One hour in wall-clock ticks. The tests write local times as `christmasEve` plus a number of
// hours, so 27 hours stands for 03:00 on the next day and 51 hours for 03:00 on the day after
// that.
constexpr int64_t hour = 3600 * engine::WallClock::ticksPerSecond;
// 2026-12-24 00:00 local, in ticks.
constexpr int64_t christmasEve = 639'336'672'000'000'000;

// The result lies strictly after `now`. At 03:00:00 sharp the answer moves on by a whole day, so a
// sync that runs on the hour cannot schedule itself again for the same moment. One tick earlier,
// the same day's 03:00 still counts.
TEST(GoogleDatabaseSync, TheNextSyncIsTheNextThreeOClock) {
    struct Case {
        int64_t now;
        int64_t expected;
    };
    const Case cases[] = {
        {christmasEve + 14 * hour, christmasEve + 27 * hour},       // 14:00 → 03:00 tomorrow
        {christmasEve + hour + hour / 2, christmasEve + 3 * hour},  // 01:30 → 03:00 today
        {christmasEve + 3 * hour, christmasEve + 27 * hour},        // 03:00:00 sharp → tomorrow
        {christmasEve + 3 * hour - 1, christmasEve + 3 * hour},     // a tick before → today
    };
    for (const Case& c : cases)
        EXPECT_EQ(GoogleDatabase::nextSyncTicks(c.now), c.expected) << c.now;
}

// Installs a key-value store and a fixed wall clock as the process-wide instances, so the stored
// sync time and "now" belong to one test. `TearDown` clears both pointers before the base fixture
// closes the scene; the two objects are members of the fixture and would otherwise leave dangling
// pointers behind for later tests.
class GoogleDatabaseStart : public testing_support::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        engine::KeyValueStore::setInstance(&store);
        engine::WallClock::setCurrent(&wall);
    }
    void TearDown() override {
        engine::WallClock::setCurrent(nullptr);
        engine::KeyValueStore::setInstance(nullptr);
        SceneFixture::TearDown();
    }
    // Starts a reader of the given type at local `now`; whether it asked for its documents.
    bool startsDownload(GoogleDatabase::DatabaseType type, int64_t now) {
        // The clock is set before the component exists, so whatever the component reads from it
        // during the start already sees `now`.
        wall.set(now);
        auto& database = scene->createObject("GoogleDatabase").addComponent<GoogleDatabase>();
        database.databaseType = type;
        // Asked before the frame runs, so the answer rests on the store as the previous start left
        // it and not on what this start may write. Each call adds a fresh `GoogleDatabase` object;
        // what carries over from one call to the next is the store.
        const bool due = database.downloadDue();
        frame();
        return due;
    }
    engine::KeyValueStore store;
    engine::FixedWallClock wall;  // local time = UTC here
};

// The start at 09:00 downloads and stores 27 hours, which is 03:00 tomorrow. At 10:00 that moment
// is still ahead, so nothing is due. One tick past it the download is due again, and the stored
// time moves on by 24 hours to 51.
TEST_F(GoogleDatabaseStart, RealDownloadsOnceADayAndStoresTheNextSync) {
    EXPECT_TRUE(startsDownload(GoogleDatabase::DatabaseType::Real, christmasEve + 9 * hour));
    EXPECT_EQ(Database::LoadTimeGoogleSync(), christmasEve + 27 * hour);
    EXPECT_FALSE(startsDownload(GoogleDatabase::DatabaseType::Real, christmasEve + 10 * hour));
    EXPECT_TRUE(startsDownload(GoogleDatabase::DatabaseType::Real, christmasEve + 27 * hour + 1));
    EXPECT_EQ(Database::LoadTimeGoogleSync(), christmasEve + 51 * hour);
}

// `Test` downloads at 10:00 although the stored time says 03:00 tomorrow, yet it still writes the
// next sync as `Real` does.
TEST_F(GoogleDatabaseStart, TestDownloadsEveryTimeAndDisabledNever) {
    EXPECT_TRUE(startsDownload(GoogleDatabase::DatabaseType::Test, christmasEve + 9 * hour));
    EXPECT_TRUE(startsDownload(GoogleDatabase::DatabaseType::Test, christmasEve + 10 * hour));
    EXPECT_EQ(Database::LoadTimeGoogleSync(), christmasEve + 27 * hour);
    // Emptied so that the -1 below, which stands for no stored sync, shows that a `Disabled` start
    // writes nothing. Without this the 27 hours left by the `Test` starts would still be there.
    store.deleteAll();
    EXPECT_FALSE(startsDownload(GoogleDatabase::DatabaseType::Disabled, christmasEve + 9 * hour));
    EXPECT_EQ(Database::LoadTimeGoogleSync(), -1);
}

// ---- the readers ---------------------------------------------------------------------------

CoreConfig rosterOf(size_t racers) {
    // A roster of default racers, so an untouched field can be compared with a newly made
    // `SpeedData`. The six checkpoint times differ within and between the two lists, which makes a
    // value written to the wrong slot or the wrong list show up.
    CoreConfig config;
    config.players.resize(racers);
    config.checkpointTimes_ShotsOn = {30, 25, 22, 20, 18, 16};
    config.checkpointTimes_ShotsOff = {31, 26, 23, 21, 19, 17};
    return config;
}

// A complete sheet that the reader accepts as it stands: the cap of 90 lies above the normal speed
// of 55, and the hit change is negative. Tests start from it and spoil one column, so a refusal
// can be traced to that column. `ordered_json` keeps the columns in the order written here.
Json racerSheet() {
    return Json{{"speed_GameForward", 55},
                {"speed_GameBackward", 45},
                {"speed_GameStatic", 40},
                {"speed_GameShots", 42},
                {"speed_max", 90},
                {"speed_start_level", 2},
                {"speed_upgradeable_levels", 4},
                {"turbo_speed_inc", 30},
                {"turbo_duration", 8},
                {"turbo_start_level", 1},
                {"turbo_upgradeable_levels", 3},
                {"combo_speed_inc", 3},
                {"combo_duration", 2.5},
                {"combo_start_level", 0},
                {"combo_upgradeable_levels", 5},
                {"hit_speed_dec", -12},
                {"hit_duration", 0.75},
                {"hit_start_level", 3},
                {"hit_upgradeable_levels", 2}};
}

// Sheets are matched to racers by position: the sheet called "first" lands in `players[0]`, though
// the roster carries no such name. With one sheet for two racers, the second keeps its defaults.
TEST(RemoteTuning, ARacerSheetWritesEveryColumnOfItsRacer) {
    CoreConfig config = rosterOf(2);
    RemoteTuning::readRacers(Json{{"first", racerSheet()}}, config);
    const CoreConfig::PlayerData& r = config.players[0];
    EXPECT_EQ(r.speed.speedPlayer_GameDirectionFW, 55.0f);
    EXPECT_EQ(r.speed.speedPlayerMax, 90.0f);
    EXPECT_EQ(r.speed.upgrade.startLevel, 2);
    EXPECT_EQ(r.turbo.upgrade.upgradeableLevels, 3);
    EXPECT_EQ(r.combo.comboDuration, 2.5f);
    EXPECT_EQ(r.hit.hitSpeedDec, -12.0f);
    EXPECT_EQ(r.hit.upgrade.upgradeableLevels, 2);
    EXPECT_EQ(config.players[1].speed.speedPlayerMax, CoreConfig::SpeedData{}.speedPlayerMax);  // no sheet
}

// A number that can be read but breaks a rule costs just that column: the old value stays, one
// line names the sheet, the column, the rule and both values, and the reading goes on. The value
// 1e40 fits a double but not a float, whose largest value is about 3.4e38, so it is refused for
// its size.
TEST(RemoteTuning, ABadValueIsLoggedWithItsPlaceAndTheOldValueStays) {
    struct Case {
        const char* column;
        Json value;
        const char* line;
    };
    const Case cases[] = {
        {"hit_speed_dec", 5,
         "Remote configuration: racers sheet 0 (\"first\") column \"hit_speed_dec\": a hit slows the racer: "
         "must be 0 or "
         "below, found 5; keeping -10"},
        {"turbo_duration", -1,
         "Remote configuration: racers sheet 0 (\"first\") column \"turbo_duration\": must be 0 or more, "
         "found -1; "
         "keeping 10"},
        {"speed_start_level", 11,
         "Remote configuration: racers sheet 0 (\"first\") column \"speed_start_level\": must lie in 0..10, "
         "found 11; "
         "keeping 0"},
        {"speed_max", 1e40,
         "Remote configuration: racers sheet 0 (\"first\") column \"speed_max\": the number 1e+40 is out of "
         "range; "
         "keeping 100"},
    };
    for (const Case& c : cases) {
        // A fresh roster for each case, because the log line quotes the value that is kept. A
        // roster already tuned by an earlier case would say 90 and not 100 for `speed_max`.
        CoreConfig config = rosterOf(1);
        Json sheet = racerSheet();
        sheet[c.column] = c.value;
        LogCapture log;
        RemoteTuning::readRacers(Json{{"first", sheet}}, config);
        ASSERT_FALSE(log.lines().empty()) << c.column;
        EXPECT_EQ(log.lines().front(), c.line);
        // The reading went on past the refused value.
        EXPECT_EQ(config.players[0].hit.upgrade.upgradeableLevels, 2) << c.column;
    }
}

// A cap of 20 is a legal number by itself and fails only against the normal speed of 55. This
// joint check covers the racer as a whole, so even the 55, fine on its own, is not taken over, and
// a single log line reports it.
TEST(RemoteTuning, ARacerThatWouldBreakTheSpeedCapKeepsAllItsValues) {
    CoreConfig config = rosterOf(1);
    Json sheet = racerSheet();
    sheet["speed_max"] = 20;  // under the normal speed of 55
    LogCapture log;
    RemoteTuning::readRacers(Json{{"first", sheet}}, config);
    EXPECT_EQ(config.players[0].speed.speedPlayer_GameDirectionFW,
              CoreConfig::SpeedData{}.speedPlayer_GameDirectionFW);
    EXPECT_EQ(config.players[0].speed.speedPlayerMax, 100.0f);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("is above the speed cap 20"), std::string::npos) << log.lines()[0];
}

// Unlike a refused number, a column that is missing or cannot be read as a number ends the whole
// document. What was written before it stays: `turbo_speed_inc` is already 30 when "fast" stops
// the reader at the next column. The combo values and the second racer's sheet, valid as it is,
// are not reached.
TEST(RemoteTuning, AMissingOrUnreadableColumnStopsTheReaderThere) {
    CoreConfig config = rosterOf(2);
    Json broken = racerSheet();
    broken["turbo_duration"] = "fast";
    RemoteTuning::readRacers(Json{{"first", broken}, {"second", racerSheet()}}, config);
    EXPECT_EQ(config.players[0].turbo.turboSpeedInc, 30.0f);  // read before the stop
    EXPECT_EQ(config.players[0].turbo.turboDuration, 10.0f);  // scene value
    EXPECT_EQ(config.players[0].combo.comboDuration, 2.0f);
    EXPECT_EQ(config.players[1].speed.speedPlayerMax, 100.0f);  // the next sheet is not read

    CoreConfig general = rosterOf(1);
    // The sheet ends after two columns. Both are applied, then the first opponent column is
    // missing and the reader stops, leaving 20 in place.
    RemoteTuning::readGeneralConfig(Json{{"g", {{"accel_player_fw", "12.5"}, {"accel_player_bw", -40}}}},
                                    general);
    EXPECT_EQ(general.accelPlayerFw, 12.5f);  // numbers written as text read too
    EXPECT_EQ(general.accelPlayerBw, -40.0f);
    EXPECT_EQ(general.accelOpponentFw_GameDirectionFW, 20.0f);  // missing: stays
}

// The roster is not grown to fit the document. Sheet 0 is applied in full, and sheet 1 ends the
// reading because index 1 lies outside a roster of one.
TEST(RemoteTuning, MoreRacerSheetsThanRacersStopAtTheFirstWithoutARacer) {
    CoreConfig config = rosterOf(1);
    LogCapture log;
    RemoteTuning::readRacers(Json{{"a", racerSheet()}, {"b", racerSheet()}}, config);
    EXPECT_EQ(config.players.size(), 1u);
    EXPECT_EQ(config.players[0].speed.speedPlayerMax, 90.0f);
    EXPECT_EQ(log.lines().back(),
              "Remote configuration: racers sheet 1 has no racer in the roster of 1; reading stops");
}

TEST(RemoteTuning, GeneralConfigurationRefusesWhatTheSceneLoaderRefuses) {
    CoreConfig config = rosterOf(1);
    // The sheet has to be complete, since a missing column would stop the reader before it reached
    // the zeros under test. Three columns hold a refused 0: `turbos_to_enable`, `meters_factor`
    // and `num_combos_add_time`. That gives exactly three log lines, in reading order, so the last
    // one is at index 2.
    Json sheet = Json::object();
    for (const char* key :
         {"accel_player_fw", "accel_player_bw", "accel_opponent_fw_GameForward",
          "accel_opponent_bw_GameForward", "accel_opponent_fw_GameBackward", "accel_opponent_bw_GameBackward",
          "speed_traffic_GameForward", "speed_slowTraffic_GameForward", "speed_traffic_GameBackward",
          "speed_slowTraffic_GameBackward"})
        sheet[key] = 9;
    sheet["turbos_to_enable"] = 0;
    sheet["immune_duration"] = 4;
    sheet["meters_factor"] = 0;
    for (const char* key : {"add_meters_turbo", "add_meters_explosion", "add_meters_combo", "add_time_saveMe",
                            "add_time_combos"})
        sheet[key] = 7;
    sheet["num_combos_add_time"] = 0;
    sheet["max_combos"] = 30;
    sheet["dist_slipsteam_GameForward"] = 11;
    sheet["dist_slipsteam_GameBackward"] = 12;
    LogCapture log;
    RemoteTuning::readGeneralConfig(Json{{"general", sheet}}, config);
    EXPECT_EQ(config.turbosToEnable, 3);
    EXPECT_EQ(config.metersFactor, 15.0f);
    EXPECT_EQ(config.numCombosAddTime, 5);
    EXPECT_EQ(config.maxCombos, 30);  // read on past the refused values
    EXPECT_EQ(config.distSlipsteam_GameDirectionBW, 12.0f);
    EXPECT_EQ(log.lines().size(), 3u);
    EXPECT_EQ(log.lines()[2],
              "Remote configuration: general configuration sheet 0 (\"general\") column "
              "\"num_combos_add_time\": must be 1 "
              "or more, found 0; keeping 5");
}

// The length of each list is fixed by the scene, not by the document. Ten times arrive for six
// gates: 40 to 45 are written and 46 to 49 are dropped.
TEST(RemoteTuning, CheckpointsAreWrittenInPlaceAndNeverResized) {
    CoreConfig config = rosterOf(1);
    Json on = Json::object(), off = Json::object();
    for (int k = 0; k < 10; ++k) {
        on["t" + std::to_string(k)] = 40 + k;
        off["t" + std::to_string(k)] = 50 + k;
    }
    RemoteTuning::readCheckpoints(Json{{"on", on}, {"off", off}}, config);
    EXPECT_EQ(config.checkpointTimes_ShotsOn, (std::vector<float>{40, 41, 42, 43, 44, 45}));
    EXPECT_EQ(config.checkpointTimes_ShotsOff, (std::vector<float>{50, 51, 52, 53, 54, 55}));

    // Here the sheets are shorter than the lists. The 0 is refused, so gate 0 keeps its 30, and
    // the reader still goes on to write 9 at gate 1.
    CoreConfig zero = rosterOf(1);
    RemoteTuning::readCheckpoints(Json{{"on", {{"t0", 0}, {"t1", 9}}}, {"off", {{"t0", 8}, {"t1", 9}}}},
                                  zero);
    EXPECT_EQ(zero.checkpointTimes_ShotsOn[0], 30.0f);  // a time of 0 would end the race at the gate
    EXPECT_EQ(zero.checkpointTimes_ShotsOn[1], 9.0f);
}

// A schedule whose direction of travel agrees with its ranges. Forward, the end range 50..150 lies
// below the start range 100..200, so the delta is -10. Backward, both ranges are the same and the
// delta is 0.
Json spawnSheet(const char* element) {
    return Json{{"element", element},
                {"priority", 3},
                {"ignore", 0},
                {"start_dist_min_GameForward", 100},
                {"start_dist_max_GameForward", 200},
                {"end_dist_min_GameForward", 50},
                {"end_dist_max_GameForward", 150},
                {"dist_delta_GameForward", -10},
                {"start_dist_min_GameBackward", 100},
                {"start_dist_max_GameBackward", 200},
                {"end_dist_min_GameBackward", 100},
                {"end_dist_max_GameBackward", 200},
                {"dist_delta_GameBackward", 0}};
}

// The spawn list is all or nothing, unlike the racer sheets: one bad column or a broken schedule
// yields no list at all. An unknown element is the exception and is merely left out, so four
// sheets give three entries and `turbo`, from sheet 3, ends up at index 2.
TEST(RemoteTuning, TheSpawnListSkipsUnknownElementsAndRefusesAScheduleThatCannotRace) {
    const Json sheets{{"a", spawnSheet("checkpoint")},
                      {"b", spawnSheet("opponent")},
                      {"c", spawnSheet("rocket")},
                      {"d", spawnSheet("turbo")}};
    const auto list = RemoteTuning::readSpawn(sheets);
    ASSERT_TRUE(list.has_value());
    ASSERT_EQ(list->size(), 3u);
    EXPECT_EQ((*list)[0].type, PoolObjType::Checkpoint);
    EXPECT_EQ((*list)[2].type, PoolObjType::Turbo);
    EXPECT_EQ((*list)[1].distDelta_F, -10.0f);

    // The same opponent and turbo sheets passed above. What is different is that no checkpoint is
    // among them, and that alone makes the schedule unusable.
    EXPECT_FALSE(RemoteTuning::readSpawn(Json{{"b", spawnSheet("opponent")}, {"d", spawnSheet("turbo")}}));
    Json backwards = spawnSheet("turbo");
    backwards["dist_delta_GameForward"] = 10;  // moving away from an end range that lies below
    EXPECT_FALSE(RemoteTuning::readSpawn(
        Json{{"a", spawnSheet("checkpoint")}, {"b", spawnSheet("opponent")}, {"d", backwards}}));
    Json negative = spawnSheet("turbo");
    negative["priority"] = -3;
    LogCapture log;
    EXPECT_FALSE(RemoteTuning::readSpawn(
        Json{{"a", spawnSheet("checkpoint")}, {"b", spawnSheet("opponent")}, {"d", negative}}));
    // The sheet number in the message counts from 0 in document order, so the third sheet is sheet
    // 2. The line ends with the refusal of the document where the racer reader would name a value
    // it keeps.
    EXPECT_EQ(log.lines().front(),
              "Remote configuration: spawn sheet 2 (\"d\") column \"priority\": must be 0 or more, found -3; "
              "the spawn "
              "document is refused");
    // A missing column also refuses the document here, whereas the racer and general readers keep
    // what they had read up to that point.
    Json missing = spawnSheet("turbo");
    missing.erase("ignore");
    EXPECT_FALSE(RemoteTuning::readSpawn(
        Json{{"a", spawnSheet("checkpoint")}, {"b", spawnSheet("opponent")}, {"d", missing}}));
}

// Values that depend on each other are judged as a pair. A resting distance of 15 with a speed-up
// distance of 14 changes neither. With 18 both are taken, although 15 is above the old speed-up
// distance of 12, so the new values are compared with each other and not with the old ones.
TEST(RemoteTuning, CameraAndOpponentValuesKeepTheirJointRules) {
    CameraFollow camera;
    camera.distToPlayerDefault = 10.0f;
    camera.distToPlayerSpeedUp = 12.0f;
    RemoteTuning::readCamera(Json{{"cam", {{"dist_default", 15}, {"dist_speedUp", 14}}}}, camera);
    EXPECT_EQ(camera.distToPlayerDefault, 10.0f);  // the speed-up distance may not lie under the resting one
    EXPECT_EQ(camera.distToPlayerSpeedUp, 12.0f);
    RemoteTuning::readCamera(
        Json{{"cam", {{"dist_default", 15}, {"dist_speedUp", 18}, {"height_default", 4}}}}, camera);
    EXPECT_EQ(camera.distToPlayerDefault, 15.0f);
    EXPECT_EQ(camera.distToPlayerSpeedUp, 18.0f);

    const Json opponent{{"o",
                         {{"change_lane_time_min", 2},
                          {"change_lane_time_max", 4},
                          {"change_lane_odds", 20},
                          {"change_lane_dist_min", 60},
                          {"change_lane_dist_max", 140}}}};
    const auto v = RemoteTuning::readOpponent(opponent);
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(v->odds, 20);
    EXPECT_EQ(v->distMax, 140.0f);
    // A longest time of 1 under a shortest time of 2 leaves no valid range, so the result is empty
    // and the caller gets no half-filled set of values.
    Json reversed = opponent;
    reversed["o"]["change_lane_time_max"] = 1;
    EXPECT_FALSE(RemoteTuning::readOpponent(reversed));
}

}  // namespace

#include "tests/game/remoteconfig/SpreadsheetFixture.h"

namespace {

class GoogleDatabaseOnline : public testing_support::SpreadsheetFixture {};

// Follows a value from the service to the running game: the client fetches the document, the
// database applies it to the registered `CoreConfig`, and a later check by the client repeats this
// for v2 without a new start. `answersApplied` counts the documents applied, which tells the
// second tuning from the first.
TEST_F(GoogleDatabaseOnline, ANewVersionFoundByTheCheckRetunesTheRunningGame) {
    // Builds a full general document in which just `meters_factor` and the version vary. The other
    // columns must stay, because the reader would stop at a gap before or after the value under
    // test. `std::to_string` writes 18 as 18.000000, which is still a valid JSON number.
    const auto general = [](float metersFactor, const std::string& version) {
        return R"({"sheets":{"general":{"accel_player_fw":20,"accel_player_bw":-50,"accel_opponent_fw_GameForward":20,)"
               R"("accel_opponent_bw_GameForward":-40,"accel_opponent_fw_GameBackward":-7,"accel_opponent_bw_GameBackward":-150,)"
               R"("speed_traffic_GameForward":15,"speed_slowTraffic_GameForward":5,"speed_traffic_GameBackward":7,)"
               R"("speed_slowTraffic_GameBackward":1,"turbos_to_enable":3,"immune_duration":6,"meters_factor":)" +
               std::to_string(metersFactor) +
               R"(,"add_meters_turbo":100,"add_meters_explosion":10,"add_meters_combo":10,"add_time_saveMe":10,)"
               R"("add_time_combos":2,"num_combos_add_time":5,"max_combos":20,"dist_slipsteam_GameForward":10,)"
               R"("dist_slipsteam_GameBackward":15}},"version":")" +
               version + R"(","build":1,"buildDate":"2026-12-24T06:00:00Z"})";
    };
    serve("generalConfig", general(18.0f, "v1"));
    CoreConfig config;
    // The database is not handed this object; it reaches it through the registered instance. The
    // registration therefore comes before the first answer can arrive, and it is cleared at the
    // end because `config` is a local of this test.
    config.registerInstance();
    auto& database = scene->createObject("GoogleDatabase").addComponent<GoogleDatabase>();
    database.databaseType = GoogleDatabase::DatabaseType::Test;
    Quindar::GoogleSpreadsheet::Settings s;
    // A check counts as old after 30 seconds, and the client looks for that every 5 seconds.
    s.recheckDataEachSeconds = 30;
    s.recheckTickTime = 5.0f;
    database.sheetGeneralConfig = &client("generalConfig", s);
    ASSERT_TRUE(runUntil([&] { return database.answersApplied() == 1 && !database.isBusy(); }, 2.0));
    EXPECT_EQ(config.metersFactor, 18.0f);

    // The designer edits the sheet; half a minute later the client's own check finds the new version.
    serve("generalConfig", general(24.0f, "v2"));
    // 31 seconds put the last check past the limit of 30, but the client notices at its next look.
    // The 6 seconds allowed below leave room for one 5-second look and the download.
    wallClock.advanceSeconds(31);
    ASSERT_TRUE(runUntil([&] { return database.answersApplied() == 2; }, 6.0));
    EXPECT_EQ(config.metersFactor, 24.0f);
    CoreConfig::clearInstance();
}

}  // namespace

/*
 * Writes the game's tuning out as the seven JSON documents that the spreadsheet clients are named
 * after. One function per document builds its sheets, each a set of column names and values, and
 * document() wraps them with a version derived from their content. build() pairs the results with
 * dataNames() by index; fromDataFolder() first loads the data files and then calls it. The text
 * must come out the same for the same tuning, because RemoteConfigBuilder compares it character by
 * character with the shipped copy, so key order, number format and indentation all matter.
 */
#include "content/RemoteDocuments.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdint>
#include <cstdio>

#include "content/SceneDataLoader.h"
#include "game/camera/CameraFollow.h"
#include "game/types/PoolObjType.h"

namespace content {

namespace {

using OrderedJson = nlohmann::ordered_json;

// A float as the shortest decimal that reads back to it, so 0.1f is written 0.1, not 0.100000001.
OrderedJson shortestNumber(float value) {
    // The shortest form of a float needs far fewer than 32 characters, so the buffer does not run
    // out.
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    // The plain widened value is the fallback if formatting fails. Otherwise the decimal text is
    // read again as a double, which the JSON writer then prints in the same short form.
    double shortest = value;
    if (error == std::errc{}) std::from_chars(buffer, end, shortest);
    // Parentheses on purpose: with braces this library can build a one-element array instead of a
    // number.
    return OrderedJson(shortest);
}

// Gives the name used in the spawn sheets. There is no default label, so a compiler can warn when
// a new type is not handled; None and unlisted values end at "none".
std::string elementName(PoolObjType type) {
    switch (type) {
        case PoolObjType::Turbo:
            return "turbo";
        case PoolObjType::Checkpoint:
            return "checkpoint";
        case PoolObjType::Opponent:
            return "opponent";
        case PoolObjType::Coin:
            return "coin";
        case PoolObjType::Opponent_Slow:
            return "opponent_slow";
        case PoolObjType::Ramp:
            return "ramp";
        case PoolObjType::RampCoin:
            return "ramp_coin";
        case PoolObjType::None:
            break;
    }
    return "none";
}

OrderedJson racers(const CoreConfig& config) {
    OrderedJson sheets = OrderedJson::object();
    for (size_t i = 0; i < config.players.size(); ++i) {
        const CoreConfig::PlayerData& r = config.players[i];
        // Columns appear in the order written here, since ordered_json keeps insertion order.
        // Level values go in directly, without shortestNumber.
        sheets["racer" + std::to_string(i)] = OrderedJson{
            {"speed_GameForward", shortestNumber(r.speed.speedPlayer_GameDirectionFW)},
            {"speed_GameBackward", shortestNumber(r.speed.speedPlayer_GameDirectionBW)},
            {"speed_GameStatic", shortestNumber(r.speed.speedPlayer_GameDirectionST)},
            {"speed_GameShots", shortestNumber(r.speed.speedPlayer_GameShots)},
            {"speed_max", shortestNumber(r.speed.speedPlayerMax)},
            {"speed_start_level", r.speed.upgrade.startLevel},
            {"speed_upgradeable_levels", r.speed.upgrade.upgradeableLevels},
            {"turbo_speed_inc", shortestNumber(r.turbo.turboSpeedInc)},
            {"turbo_duration", shortestNumber(r.turbo.turboDuration)},
            {"turbo_start_level", r.turbo.upgrade.startLevel},
            {"turbo_upgradeable_levels", r.turbo.upgrade.upgradeableLevels},
            {"combo_speed_inc", shortestNumber(r.combo.comboSpeedInc)},
            {"combo_duration", shortestNumber(r.combo.comboDuration)},
            {"combo_start_level", r.combo.upgrade.startLevel},
            {"combo_upgradeable_levels", r.combo.upgrade.upgradeableLevels},
            {"hit_speed_dec", shortestNumber(r.hit.hitSpeedDec)},
            {"hit_duration", shortestNumber(r.hit.hitDuration)},
            {"hit_start_level", r.hit.upgrade.startLevel},
            {"hit_upgradeable_levels", r.hit.upgrade.upgradeableLevels},
        };
    }
    return sheets;
}

// Four sheets with the same two columns. The second column has a double meaning: for speed it
// carries the maximum speed step per level, for turbo, combo and hit the duration step.
OrderedJson upgrades(const CoreConfig& c) {
    const auto sheet = [](float speed, float second) {
        return OrderedJson{{"delta_speed", shortestNumber(speed)},
                           {"delta_speedMax/Duration", shortestNumber(second)}};
    };
    return OrderedJson{{"speed", sheet(c.speedUpgrade.levelDeltaSpeed, c.speedUpgrade.levelDeltaSpeedMax)},
                       {"turbo", sheet(c.turboUpgrade.levelDeltaSpeed, c.turboUpgrade.levelDeltaDuration)},
                       {"combo", sheet(c.comboUpgrade.levelDeltaSpeed, c.comboUpgrade.levelDeltaDuration)},
                       {"hit", sheet(c.hitUpgrade.levelDeltaSpeed, c.hitUpgrade.levelDeltaDuration)}};
}

// Two sheets, one for each list of checkpoint times, and the lists may differ in length.
OrderedJson checkpoints(const CoreConfig& c) {
    const auto sheet = [](const std::vector<float>& times) {
        // Starting from object() makes an empty list come out as {} rather than null. Three times
        // give the columns t0, t1 and t2.
        OrderedJson columns = OrderedJson::object();
        for (size_t k = 0; k < times.size(); ++k)
            columns["t" + std::to_string(k)] = shortestNumber(times[k]);
        return columns;
    };
    return OrderedJson{{"shotsOn", sheet(c.checkpointTimes_ShotsOn)},
                       {"shotsOff", sheet(c.checkpointTimes_ShotsOff)}};
}

// A single sheet, also called general, holding the race-wide values.
OrderedJson general(const CoreConfig& c) {
    // The library reads a brace list as an object when each element is a pair whose first part is
    // a string. The outer braces make the sheet name a key, the inner ones make the columns its
    // object; dropping a level changes the structure.
    return OrderedJson{
        {"general",
         {{"accel_player_fw", shortestNumber(c.accelPlayerFw)},
          {"accel_player_bw", shortestNumber(c.accelPlayerBw)},
          {"accel_opponent_fw_GameForward", shortestNumber(c.accelOpponentFw_GameDirectionFW)},
          {"accel_opponent_bw_GameForward", shortestNumber(c.accelOpponentBw_GameDirectionFW)},
          {"accel_opponent_fw_GameBackward", shortestNumber(c.accelOpponentFw_GameDirectionBW)},
          {"accel_opponent_bw_GameBackward", shortestNumber(c.accelOpponentBw_GameDirectionBW)},
          {"speed_traffic_GameForward", shortestNumber(c.speedTraffic_GameDirectionFW)},
          {"speed_slowTraffic_GameForward", shortestNumber(c.speedSlowTraffic_GameDirectionFW)},
          {"speed_traffic_GameBackward", shortestNumber(c.speedTraffic_GameDirectionBW)},
          {"speed_slowTraffic_GameBackward", shortestNumber(c.speedSlowTraffic_GameDirectionBW)},
          {"turbos_to_enable", c.turbosToEnable},
          {"immune_duration", shortestNumber(c.immuneDuration)},
          {"meters_factor", shortestNumber(c.metersFactor)},
          {"add_meters_turbo", shortestNumber(c.addMetersTurbo)},
          {"add_meters_explosion", shortestNumber(c.addMetersExplosion)},
          {"add_meters_combo", shortestNumber(c.addMetersCombo)},
          {"add_time_saveMe", shortestNumber(c.addTimeSaveMe)},
          {"add_time_combos", shortestNumber(c.addTimeCombos)},
          {"num_combos_add_time", c.numCombosAddTime},
          {"max_combos", c.maxCombos},
          {"dist_slipsteam_GameForward", shortestNumber(c.distSlipsteam_GameDirectionFW)},
          {"dist_slipsteam_GameBackward", shortestNumber(c.distSlipsteam_GameDirectionBW)}}}};
}

// One sheet per spawn entry, in list order.
OrderedJson spawn(const std::vector<SpawnObj>& spawnList) {
    OrderedJson sheets = OrderedJson::object();
    for (size_t i = 0; i < spawnList.size(); ++i) {
        const SpawnObj& e = spawnList[i];
        // The index keeps names unique when a type occurs twice: coins at positions 3 and 10
        // become 3_coin and 10_coin. Insertion order is kept, so 10_coin still follows 9_coin
        // instead of being sorted as text.
        sheets[std::to_string(i) + "_" + elementName(e.type)] = OrderedJson{
            {"element", elementName(e.type)},
            {"priority", e.priority},
            {"ignore", e.ignore ? 1 : 0},
            {"start_dist_min_GameForward", shortestNumber(e.startDistMin_F)},
            {"start_dist_max_GameForward", shortestNumber(e.startDistMax_F)},
            {"end_dist_min_GameForward", shortestNumber(e.endDistMin_F)},
            {"end_dist_max_GameForward", shortestNumber(e.endDistMax_F)},
            {"dist_delta_GameForward", shortestNumber(e.distDelta_F)},
            {"start_dist_min_GameBackward", shortestNumber(e.startDistMin_BS)},
            {"start_dist_max_GameBackward", shortestNumber(e.startDistMax_BS)},
            {"end_dist_min_GameBackward", shortestNumber(e.endDistMin_BS)},
            {"end_dist_max_GameBackward", shortestNumber(e.endDistMax_BS)},
            {"dist_delta_GameBackward", shortestNumber(e.distDelta_BS)},
        };
    }
    return sheets;
}

// Column → camera.json key and CameraFollow field, in the order the reader takes them.
struct CameraColumn {
    // Used when writing the sheet in camera().
    const char* column;
    // Used when reading camera.json in fromDataFolder().
    const char* key;
    // A member pointer, so one table serves both directions: camera() reads through it and
    // fromDataFolder() writes through it.
    float CameraFollow::*field;
};
// The loops unpack each row by position as column, key, field. A camera value missing from this
// table is neither written to the document nor taken over from camera.json there.
const CameraColumn cameraColumns[] = {
    {"dist_default", "distToPlayerDefault", &CameraFollow::distToPlayerDefault},
    {"dist_speedUp", "distToPlayerSpeedUp", &CameraFollow::distToPlayerSpeedUp},
    {"height_default", "heightToPlayerDefault", &CameraFollow::heightToPlayerDefault},
    {"height_speedUp_land", "heightToPlayerSpeedUpLand", &CameraFollow::heightToPlayerSpeedUpLand},
    {"height_speedUp_air", "heightToPlayerSpeedUpAir", &CameraFollow::heightToPlayerSpeedUpAir},
    {"fov_default", "fovDefault", &CameraFollow::fovDefault},
    {"fov_speedUp_land", "fovSpeedUpLand", &CameraFollow::fovSpeedUpLand},
    {"fov_speedUp_air", "fovSpeedUpAir", &CameraFollow::fovSpeedUpAir},
    {"rotation_default", "rotationDefault", &CameraFollow::rotationDefault},
    {"rotation_speedUp", "rotationSpeedUp", &CameraFollow::rotationSpeedUp},
    {"inc_dist", "incDistToPlayer", &CameraFollow::incDistToPlayer},
    {"dec_dist", "decDistToPlayer", &CameraFollow::decDistToPlayer},
    {"dec_dist_after_hit", "decDistToPlayerAfterHit", &CameraFollow::decDistToPlayerAfterHit},
    {"inc_height", "incHeightToPlayer", &CameraFollow::incHeightToPlayer},
    {"dec_height", "decHeightToPlayer", &CameraFollow::decHeightToPlayer},
    {"dec_height_after_hit", "decHeightToPlayerAfterHit", &CameraFollow::decHeightToPlayerAfterHit},
    {"inc_fov", "incFov", &CameraFollow::incFov},
    {"dec_fov", "decFov", &CameraFollow::decFov},
    {"dec_fov_after_hit", "decFovAfterHit", &CameraFollow::decFovAfterHit},
    {"inc_rotation", "incRotation", &CameraFollow::incRotation},
    {"dec_rotation", "decRotation", &CameraFollow::decRotation},
    {"dec_rotation_after_hit_land", "decRotationAfterHitLand", &CameraFollow::decRotationAfterHitLand},
    {"dec_rotation_after_hit_air", "decRotationAfterHitAir", &CameraFollow::decRotationAfterHitAir},
    {"shake_hit_dist", "shakeHitMaxDisplacement", &CameraFollow::shakeHitMaxDisplacement},
    {"shake_hit_speed", "shakeHitSpeed", &CameraFollow::shakeHitSpeed},
    {"shake_hit_duration", "shakeHitDuration", &CameraFollow::shakeHitDuration},
    {"shake_turbo_dist", "shakeTurboMaxDisplacement", &CameraFollow::shakeTurboMaxDisplacement},
    {"shake_turbo_speed", "shakeTurboSpeed", &CameraFollow::shakeTurboSpeed},
};

// Reads the values from the given CameraFollow at the moment of the call, so it must already hold
// the scene's tuning.
OrderedJson camera(const CameraFollow& follow) {
    OrderedJson sheet = OrderedJson::object();
    for (const auto& [column, key, field] : cameraColumns)
        sheet[column] = shortestNumber(follow.*field);
    return OrderedJson{{"camera", sheet}};
}

// Draws on two parts of the traffic settings: times and odds come from randomOrders, the lane
// distances from the nested traffic part.
OrderedJson opponent(const TrafficSettings& traffic) {
    return OrderedJson{{"opponent",
                        {{"change_lane_time_min", shortestNumber(traffic.randomOrders.timeMin)},
                         {"change_lane_time_max", shortestNumber(traffic.randomOrders.timeMax)},
                         {"change_lane_odds", traffic.randomOrders.odds},
                         {"change_lane_dist_min", shortestNumber(traffic.traffic.minDistRandomLane)},
                         {"change_lane_dist_max", shortestNumber(traffic.traffic.maxDistRandomLane)}}}};
}

// Wraps the sheets in the complete document text that is compared and stored.
std::string document(const OrderedJson& sheets) {
    // FNV-1a of the sheets: the same tuning always gets the same version.
    uint64_t hash = 1469598103934665603ull;
    // Hashes the compact dump, so the indentation chosen for the final text has no effect on the
    // version, while key order does.
    for (const char c : sheets.dump()) {
        // Without the cast, a byte above 127 could be a negative char and sign extension would
        // flip the upper bits of the hash too.
        hash ^= static_cast<unsigned char>(c);
        // Unsigned overflow wraps modulo 2 to the 64th, which is well defined and wanted here.
        hash *= 1099511628211ull;
    }
    char version[32];
    // Only the low 32 bits are kept, as eight hex digits with leading zeros: 0x2a gives
    // shipped-0000002a. That is 16 characters and the terminator, well inside the buffer.
    std::snprintf(version, sizeof version, "shipped-%08x", static_cast<unsigned>(hash & 0xFFFFFFFFu));
    // Build number and date are constants. A real clock value would make the text differ on every
    // run and the comparison with the shipped copy would never match.
    const OrderedJson doc{
        {"sheets", sheets}, {"version", version}, {"build", 0}, {"buildDate", "2026-01-01T00:00:00Z"}};
    // One tab per level. Another indentation would make existing shipped copies count as different
    // although their values agree.
    return doc.dump(1, '\t');
}

}  // namespace

const std::vector<std::string>& RemoteDocuments::dataNames() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    // The order is a contract: build() below and the client slots in RemoteConfigBuilder both rely
    // on it.
    static const std::vector<std::string> names{"racers", "upgrades", "checkpoints", "generalConfig",
                                                "spawn",  "camera",   "opponent"};
    return names;
}

// Needs no files, only the tuning in memory, and returns the documents in dataNames() order.
std::vector<RemoteDocument> RemoteDocuments::build(const CoreConfig& config, const CameraFollow& cameraFollow,
                                                   const std::vector<SpawnObj>& spawnList,
                                                   const TrafficSettings& traffic) {
    // Must list the sheets in the same order as dataNames(). A swap would still compile, but would
    // put one document's content under another's name.
    const OrderedJson sheets[] = {racers(config),   upgrades(config), checkpoints(config),
                                  general(config),  spawn(spawnList), camera(cameraFollow),
                                  opponent(traffic)};
    std::vector<RemoteDocument> documents;
    for (size_t i = 0; i < dataNames().size(); ++i)
        documents.push_back({dataNames()[i], document(sheets[i])});
    return documents;
}

// Stops at the first file that is refused and returns its message with no documents, so a caller
// never gets a partial set. The order of checks is scene, camera, spawn, traffic.
RemoteDocuments::Result RemoteDocuments::fromDataFolder(const std::filesystem::path& dataDir) {
    Result result;
    auto scene = SceneDataLoader::loadFile(dataDir / "scene.json");
    if (!scene.ok()) return {{}, scene.error};
    auto cameraSettings = CameraSettings::loadFile(dataDir / "camera.json");
    if (!cameraSettings.ok()) return {{}, cameraSettings.error};
    auto spawnData = SpawnSettings::loadFile(dataDir / "spawn.json");
    if (!spawnData.ok()) return {{}, spawnData.error};
    auto traffic = TrafficSettings::loadFile(dataDir / "traffic.json");
    if (!traffic.ok()) return {{}, traffic.error};
    // The camera's own values where camera.json leaves an optional key out.
    CameraFollow follow;
    // Overwrites just the fields for which camera.json has a value. If it leaves out fovDefault,
    // for instance, the document carries the value a new CameraFollow starts with.
    for (const auto& [column, key, field] : cameraColumns)
        if (const auto value = cameraSettings.settings->valueOf(key)) follow.*field = *value;
    result.documents = build(scene.data->config, follow, spawnData.data->spawnList, *traffic.settings);
    return result;
}

}  // namespace content

#include "game/remoteconfig/RemoteTuning.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>
#include <utility>

#include "engine/core/Log.h"
#include "game/camera/CameraFollow.h"
#include "game/core/CoreConfig.h"

namespace RemoteTuning {

namespace {

using Json = nlohmann::ordered_json;

// The range a remote value must lie in, as the data files' loaders have it.
enum class Rule {
    Any,          // any finite number
    NotNegative,  // speeds, durations, bonuses, distances
    AboveZero,    // checkpoint times, the meters factor, camera distances and steps
    AtLeastOne,   // counts: turbo items, combo steps
    NotPositive,  // a hit's speed change
    FieldOfView,  // (0, 180) degrees
    Pitch,        // (-90, 90) degrees
};

std::string shownNumber(double value) {
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc{} ? std::string(buffer, end) : std::string("?");
}

// Why `value` breaks `rule`; empty when it keeps it.
std::string breaks(Rule rule, double value) {
    switch (rule) {
        case Rule::Any:
            return {};
        case Rule::NotNegative:
            return value < 0.0 ? "must be 0 or more, found " + shownNumber(value) : "";
        case Rule::AboveZero:
            return value > 0.0 ? "" : "must be above 0, found " + shownNumber(value);
        case Rule::AtLeastOne:
            return value < 1.0 ? "must be 1 or more, found " + shownNumber(value) : "";
        case Rule::NotPositive:
            return value > 0.0 ? "a hit slows the racer: must be 0 or below, found " + shownNumber(value)
                               : "";
        case Rule::FieldOfView:
            return value > 0.0 && value < 180.0
                       ? ""
                       : "must lie between 0 and 180 degrees, found " + shownNumber(value);
        case Rule::Pitch:
            return value > -90.0 && value < 90.0
                       ? ""
                       : "must lie between -90 and 90 degrees, found " + shownNumber(value);
    }
    return {};
}

// A cell as a number: a JSON number, or a text that is wholly one (sheets often send "12.5").
std::optional<double> cellNumber(const Json& cell) {
    if (cell.is_number()) return cell.get<double>();
    if (!cell.is_string()) return std::nullopt;
    const std::string& text = cell.get_ref<const std::string&>();
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// The sheets of one document in document order, and the reading of their cells with one log line
// per fault: "<document> sheet <i> ("<name>") column "<key>": <what is wrong>".
class Document {
public:
    // `makesNewEntries`: the document builds new records (the spawn list), so a refused value has
    // no old value to keep and refuses the whole document.
    Document(std::string_view documentName, const Sheets& sheets, bool makesNewEntries = false)
        : name(documentName), newEntries(makesNewEntries) {
        if (!sheets.is_object()) return;
        for (const auto& [key, value] : sheets.items())
            list.emplace_back(key, &value);
    }

    size_t size() const { return list.size(); }
    bool stopped() const { return halted; }

    // Cells of one sheet; false (with a log line) stops the whole reader.
    class Sheet {
    public:
        Sheet(Document& owner, size_t sheetIndex) : doc(owner), index(sheetIndex) {}

        bool number(std::string_view column, float& target, Rule rule = Rule::Any) {
            double value = 0.0;
            if (!read(column, value)) return false;
            std::string fault;
            if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max())
                fault = "the number " + shownNumber(value) + " is out of range";
            else
                fault = breaks(rule, value);
            if (!fault.empty()) {
                // NaN marks a value with no old one (a new spawn entry): the caller refuses the lot.
                doc.keep(index, column, fault,
                         std::isnan(target) ? "the current values" : shownNumber(target));
                return true;
            }
            target = static_cast<float>(value);
            return true;
        }

        bool integer(std::string_view column, int& target, Rule rule = Rule::Any) {
            return integerWithin(column, target, rule, std::numeric_limits<int>::min(),
                                 std::numeric_limits<int>::max());
        }

        // A whole number from `lowest` to `highest` (the rule applies too).
        bool integerWithin(std::string_view column, int& target, Rule rule, int lowest, int highest) {
            double value = 0.0;
            if (!read(column, value)) return false;
            if (!std::isfinite(value) || std::trunc(value) != value ||
                value < static_cast<double>(std::numeric_limits<int>::min()) ||
                value > static_cast<double>(std::numeric_limits<int>::max())) {
                doc.stop(index, column, "expected a whole number, found " + shownNumber(value));
                return false;
            }
            std::string fault = breaks(rule, value);
            if (fault.empty() && (value < lowest || value > highest))
                fault = "must lie in " + std::to_string(lowest) + ".." + std::to_string(highest) +
                        ", found " + shownNumber(value);
            if (!fault.empty()) {
                doc.keep(index, column, fault, std::to_string(target));
                return true;
            }
            target = static_cast<int>(value);
            return true;
        }

        bool text(std::string_view column, std::string& target) {
            const Json* cell = find(column);
            if (cell == nullptr) return false;
            if (!cell->is_string()) {
                doc.stop(index, column, "expected a text, found " + cell->dump());
                return false;
            }
            target = cell->get<std::string>();
            return true;
        }

        // A value that breaks a rule joining several cells: logged, the caller keeps the old ones.
        void refuse(std::string_view column, const std::string& why) { doc.refused(index, column, why); }

    private:
        const Json* find(std::string_view column) {
            if (index >= doc.list.size()) {
                doc.stop(index, column, "the document has no such sheet");
                return nullptr;
            }
            const Json& sheet = *doc.list[index].second;
            if (!sheet.is_object()) {
                doc.stop(index, column, "the sheet is not an object of columns");
                return nullptr;
            }
            const auto cell = sheet.find(std::string(column));
            if (cell == sheet.end()) {
                doc.stop(index, column, "the column is missing");
                return nullptr;
            }
            return &*cell;
        }

        bool read(std::string_view column, double& value) {
            const Json* cell = find(column);
            if (cell == nullptr) return false;
            const auto number = cellNumber(*cell);
            if (!number) {
                doc.stop(index, column, "expected a number, found " + cell->dump());
                return false;
            }
            value = *number;
            return true;
        }

        Document& doc;
        size_t index;
    };

    Sheet sheet(size_t index) { return Sheet(*this, index); }

    std::string where(size_t index, std::string_view column) const {
        const std::string sheetName =
            index < list.size() ? " (" + Json(list[index].first).dump() + ")" : std::string();
        return "Remote configuration: " + name + " sheet " + std::to_string(index) + sheetName + " column " +
               Json(std::string(column)).dump();
    }
    void keep(size_t index, std::string_view column, const std::string& why, const std::string& old) {
        if (newEntries) {
            engine::log().warn("{}: {}; the {} document is refused", where(index, column), why, name);
            return;
        }
        engine::log().warn("{}: {}; keeping {}", where(index, column), why, old);
    }
    void refused(size_t index, std::string_view column, const std::string& why) {
        engine::log().warn("{}: {}; keeping the previous values", where(index, column), why);
    }
    void stop(size_t index, std::string_view column, const std::string& why) {
        halted = true;
        engine::log().warn("{}: {}; the rest of the {} document keeps its values", where(index, column), why,
                           name);
    }

private:
    std::string name;
    std::vector<std::pair<std::string, const Json*>> list;
    bool newEntries = false;
    bool halted = false;
};

// The joint rules of a racer with the global upgrade records, at no bought level and at the
// highest purchasable one; the reason of the first broken one, else empty.
std::string racerFault(const CoreConfig& config, const CoreConfig::PlayerData& racer) {
    for (const int bought : {0, racer.speed.upgrade.upgradeableLevels}) {
        CoreConfig::SpeedData speed = racer.speed;
        speed.upgrade.upgradedLevels = bought;
        const float normal = speed.SpeedPlayerUpgraded(config);
        const float cap = speed.SpeedPlayerMaxUpgraded(config);
        if (normal > cap)
            return "at " + std::to_string(bought) + " bought levels the normal speed " + shownNumber(normal) +
                   " is above the speed cap " + shownNumber(cap);
    }
    const auto top = [](float base, float delta, int levels) {
        return base + delta * static_cast<float>(levels);
    };
    if (top(racer.turbo.turboDuration, config.turboUpgrade.levelDeltaDuration,
            racer.turbo.upgrade.upgradeableLevels) < 0.0f)
        return "the turbo duration would be negative at the highest level";
    if (top(racer.combo.comboDuration, config.comboUpgrade.levelDeltaDuration,
            racer.combo.upgrade.upgradeableLevels) < 0.0f)
        return "the combo duration would be negative at the highest level";
    if (top(racer.hit.hitDuration, config.hitUpgrade.levelDeltaDuration,
            racer.hit.upgrade.upgradeableLevels) < 0.0f)
        return "the hit duration would be negative at the highest level";
    if (top(racer.hit.hitSpeedDec, config.hitUpgrade.levelDeltaSpeed, racer.hit.upgrade.upgradeableLevels) >
        0.0f)
        return "a hit would speed the racer up at the highest level";
    return {};
}

// The level columns of one parameter: the start level on the level scale, the purchasable levels
// no fewer than those already bought.
bool readLevels(Document::Sheet& sheet, const char* startColumn, const char* upgradeableColumn,
                CoreConfig::UpgradePlayerConfig& upgrade) {
    if (!sheet.integerWithin(startColumn, upgrade.startLevel, Rule::NotNegative, 0, upgrade.totalLevels))
        return false;
    return sheet.integerWithin(upgradeableColumn, upgrade.upgradeableLevels, Rule::NotNegative,
                               upgrade.upgradedLevels, std::numeric_limits<int>::max());
}

bool readRacer(Document::Sheet& s, CoreConfig::PlayerData& r) {
    return s.number("speed_GameForward", r.speed.speedPlayer_GameDirectionFW, Rule::NotNegative) &&
           s.number("speed_GameBackward", r.speed.speedPlayer_GameDirectionBW, Rule::NotNegative) &&
           s.number("speed_GameStatic", r.speed.speedPlayer_GameDirectionST, Rule::NotNegative) &&
           s.number("speed_GameShots", r.speed.speedPlayer_GameShots, Rule::NotNegative) &&
           s.number("speed_max", r.speed.speedPlayerMax, Rule::NotNegative) &&
           readLevels(s, "speed_start_level", "speed_upgradeable_levels", r.speed.upgrade) &&
           s.number("turbo_speed_inc", r.turbo.turboSpeedInc) &&
           s.number("turbo_duration", r.turbo.turboDuration, Rule::NotNegative) &&
           readLevels(s, "turbo_start_level", "turbo_upgradeable_levels", r.turbo.upgrade) &&
           s.number("combo_speed_inc", r.combo.comboSpeedInc) &&
           s.number("combo_duration", r.combo.comboDuration, Rule::NotNegative) &&
           readLevels(s, "combo_start_level", "combo_upgradeable_levels", r.combo.upgrade) &&
           s.number("hit_speed_dec", r.hit.hitSpeedDec, Rule::NotPositive) &&
           s.number("hit_duration", r.hit.hitDuration, Rule::NotNegative) &&
           readLevels(s, "hit_start_level", "hit_upgradeable_levels", r.hit.upgrade);
}

}  // namespace

void readRacers(const Sheets& sheets, CoreConfig& config) {
    Document doc("racers", sheets);
    for (size_t i = 0; i < doc.size(); ++i) {
        if (i >= config.players.size()) {
            engine::log().warn(
                "Remote configuration: racers sheet {} has no racer in the roster of {}; reading stops", i,
                config.players.size());
            return;
        }
        CoreConfig::PlayerData candidate = config.players[i];
        Document::Sheet sheet = doc.sheet(i);
        const bool complete = readRacer(sheet, candidate);
        if (const std::string fault = racerFault(config, candidate); !fault.empty()) {
            sheet.refuse("speed_GameForward", fault + " (racer " + std::to_string(i) + ")");
        } else {
            config.players[i] = candidate;
        }
        if (!complete) return;
    }
}

void readUpgrades(const Sheets& sheets, CoreConfig& config) {
    Document doc("upgrades", sheets);
    CoreConfig candidate = config;
    auto s0 = doc.sheet(0), s1 = doc.sheet(1), s2 = doc.sheet(2), s3 = doc.sheet(3);
    const bool complete = s0.number("delta_speed", candidate.speedUpgrade.levelDeltaSpeed) &&
                          s0.number("delta_speedMax/Duration", candidate.speedUpgrade.levelDeltaSpeedMax) &&
                          s1.number("delta_speed", candidate.turboUpgrade.levelDeltaSpeed) &&
                          s1.number("delta_speedMax/Duration", candidate.turboUpgrade.levelDeltaDuration) &&
                          s2.number("delta_speed", candidate.comboUpgrade.levelDeltaSpeed) &&
                          s2.number("delta_speedMax/Duration", candidate.comboUpgrade.levelDeltaDuration) &&
                          s3.number("delta_speed", candidate.hitUpgrade.levelDeltaSpeed) &&
                          s3.number("delta_speedMax/Duration", candidate.hitUpgrade.levelDeltaDuration);
    (void)complete;  // what was read before a stop stays, as long as every racer still races on it
    for (size_t i = 0; i < candidate.players.size(); ++i) {
        if (const std::string fault = racerFault(candidate, candidate.players[i]); !fault.empty()) {
            s0.refuse("delta_speed", fault + " (racer " + std::to_string(i) + ")");
            return;
        }
    }
    config.speedUpgrade = candidate.speedUpgrade;
    config.turboUpgrade = candidate.turboUpgrade;
    config.comboUpgrade = candidate.comboUpgrade;
    config.hitUpgrade = candidate.hitUpgrade;
}

void readCheckpoints(const Sheets& sheets, CoreConfig& config) {
    Document doc("checkpoints", sheets);
    auto shotsOn = doc.sheet(0), shotsOff = doc.sheet(1);
    if (doc.size() == 0 || !sheets.begin()->is_object()) {
        engine::log().warn(
            "Remote configuration: checkpoints document has no sheet of times; the times stay");
        return;
    }
    const size_t columns = sheets.begin()->size();
    for (size_t k = 0; k < columns && k < config.checkpointTimes_ShotsOn.size(); ++k) {
        const std::string column = "t" + std::to_string(k);
        if (!shotsOn.number(column, config.checkpointTimes_ShotsOn[k], Rule::AboveZero)) return;
        // The two lists should be as long as each other; a shorter one keeps its length.
        if (k < config.checkpointTimes_ShotsOff.size() &&
            !shotsOff.number(column, config.checkpointTimes_ShotsOff[k], Rule::AboveZero))
            return;
    }
}

void readGeneralConfig(const Sheets& sheets, CoreConfig& c) {
    Document doc("general configuration", sheets);
    auto s = doc.sheet(0);
    (void)(s.number("accel_player_fw", c.accelPlayerFw) && s.number("accel_player_bw", c.accelPlayerBw) &&
           s.number("accel_opponent_fw_GameForward", c.accelOpponentFw_GameDirectionFW) &&
           s.number("accel_opponent_bw_GameForward", c.accelOpponentBw_GameDirectionFW) &&
           s.number("accel_opponent_fw_GameBackward", c.accelOpponentFw_GameDirectionBW) &&
           s.number("accel_opponent_bw_GameBackward", c.accelOpponentBw_GameDirectionBW) &&
           s.number("speed_traffic_GameForward", c.speedTraffic_GameDirectionFW, Rule::NotNegative) &&
           s.number("speed_slowTraffic_GameForward", c.speedSlowTraffic_GameDirectionFW, Rule::NotNegative) &&
           s.number("speed_traffic_GameBackward", c.speedTraffic_GameDirectionBW, Rule::NotNegative) &&
           s.number("speed_slowTraffic_GameBackward", c.speedSlowTraffic_GameDirectionBW,
                    Rule::NotNegative) &&
           s.integer("turbos_to_enable", c.turbosToEnable, Rule::AtLeastOne) &&
           s.number("immune_duration", c.immuneDuration, Rule::NotNegative) &&
           s.number("meters_factor", c.metersFactor, Rule::AboveZero) &&
           s.number("add_meters_turbo", c.addMetersTurbo, Rule::NotNegative) &&
           s.number("add_meters_explosion", c.addMetersExplosion, Rule::NotNegative) &&
           s.number("add_meters_combo", c.addMetersCombo, Rule::NotNegative) &&
           s.number("add_time_saveMe", c.addTimeSaveMe, Rule::NotNegative) &&
           s.number("add_time_combos", c.addTimeCombos, Rule::NotNegative) &&
           s.integer("num_combos_add_time", c.numCombosAddTime, Rule::AtLeastOne) &&
           s.integer("max_combos", c.maxCombos, Rule::AtLeastOne) &&
           s.number("dist_slipsteam_GameForward", c.distSlipsteam_GameDirectionFW, Rule::NotNegative) &&
           s.number("dist_slipsteam_GameBackward", c.distSlipsteam_GameDirectionBW, Rule::NotNegative));
}

namespace {

std::optional<PoolObjType> elementType(const std::string& element) {
    static constexpr std::pair<std::string_view, PoolObjType> kinds[] = {
        {"turbo", PoolObjType::Turbo},
        {"checkpoint", PoolObjType::Checkpoint},
        {"opponent", PoolObjType::Opponent},
        {"coin", PoolObjType::Coin},
        {"opponent_slow", PoolObjType::Opponent_Slow},
        {"ramp", PoolObjType::Ramp},
        {"ramp_coin", PoolObjType::RampCoin},
    };
    for (const auto& [name, type] : kinds)
        if (name == element) return type;
    return std::nullopt;
}

// One direction's five spacing values; the fault that makes the schedule unusable, else empty.
std::string spacingFault(float startMin, float startMax, float endMin, float endMax, float delta) {
    if (startMin > startMax) return "the start range's minimum is above its maximum";
    if (endMin > endMax) return "the end range's minimum is above its maximum";
    if (delta < 0.0f && (endMin > startMin || endMax > startMax))
        return "the change per checkpoint is negative but the end range lies above the start range";
    if (delta > 0.0f && (endMin < startMin || endMax < startMax))
        return "the change per checkpoint is positive but the end range lies below the start range";
    return {};
}

bool hasType(const std::vector<SpawnObj>& list, PoolObjType type) {
    for (const SpawnObj& entry : list)
        if (entry.type == type) return true;
    return false;
}

}  // namespace

std::optional<std::vector<SpawnObj>> readSpawn(const Sheets& sheets) {
    Document doc("spawn", sheets, true);
    std::vector<SpawnObj> list;
    bool usable = true;
    for (size_t i = 0; i < doc.size(); ++i) {
        auto s = doc.sheet(i);
        std::string element;
        if (!s.text("element", element)) return std::nullopt;
        const auto type = elementType(element);
        if (!type) {
            engine::log().warn("{}: unknown element {}; the sheet is left out", doc.where(i, "element"),
                               Json(element).dump());
            continue;
        }
        static constexpr const char* distances[10] = {
            "start_dist_min_GameForward",  "start_dist_max_GameForward", "end_dist_min_GameForward",
            "end_dist_max_GameForward",    "dist_delta_GameForward",     "start_dist_min_GameBackward",
            "start_dist_max_GameBackward", "end_dist_min_GameBackward",  "end_dist_max_GameBackward",
            "dist_delta_GameBackward"};
        // A refused value leaves its marker (-1, NaN) behind: a new entry has no old value to keep.
        int priority = -1, ignore = 0;
        float f[10];
        if (!s.integer("priority", priority, Rule::NotNegative) || !s.integer("ignore", ignore))
            return std::nullopt;
        if (priority < 0) usable = false;
        for (size_t k = 0; k < 10; ++k) {
            f[k] = std::numeric_limits<float>::quiet_NaN();
            if (!s.number(distances[k], f[k])) return std::nullopt;
            if (std::isnan(f[k])) usable = false;
        }
        for (const int direction : {0, 5}) {
            const std::string fault = spacingFault(f[direction], f[direction + 1], f[direction + 2],
                                                   f[direction + 3], f[direction + 4]);
            if (!fault.empty() && usable) {
                s.refuse(distances[direction], fault);
                usable = false;
            }
        }
        list.emplace_back(*type, priority, ignore != 0, f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8],
                          f[9]);
    }
    const auto missing = [&list](PoolObjType type, const char* what) {
        if (hasType(list, type)) return false;
        engine::log().warn("Remote configuration: spawn document has no {} entry; the current schedule stays",
                           what);
        return true;
    };
    if (!usable) {
        engine::log().warn("Remote configuration: spawn document refused; the current schedule stays");
        return std::nullopt;
    }
    if (missing(PoolObjType::Checkpoint, "checkpoint") || missing(PoolObjType::Opponent, "opponent") ||
        missing(PoolObjType::Turbo, "turbo"))
        return std::nullopt;
    if (hasType(list, PoolObjType::Ramp) && missing(PoolObjType::RampCoin, "ramp_coin")) return std::nullopt;
    return list;
}

void readCamera(const Sheets& sheets, CameraFollow& camera) {
    Document doc("camera", sheets);
    auto s = doc.sheet(0);
    CameraFollow& c = camera;
    const auto before = std::array{c.distToPlayerDefault,      c.distToPlayerSpeedUp,
                                   c.heightToPlayerDefault,    c.heightToPlayerSpeedUpLand,
                                   c.heightToPlayerSpeedUpAir, c.fovDefault,
                                   c.fovSpeedUpLand,           c.fovSpeedUpAir,
                                   c.rotationDefault,          c.rotationSpeedUp};
    (void)(s.number("dist_default", c.distToPlayerDefault, Rule::AboveZero) &&
           s.number("dist_speedUp", c.distToPlayerSpeedUp, Rule::AboveZero) &&
           s.number("height_default", c.heightToPlayerDefault, Rule::NotNegative) &&
           s.number("height_speedUp_land", c.heightToPlayerSpeedUpLand, Rule::NotNegative) &&
           s.number("height_speedUp_air", c.heightToPlayerSpeedUpAir, Rule::NotNegative) &&
           s.number("fov_default", c.fovDefault, Rule::FieldOfView) &&
           s.number("fov_speedUp_land", c.fovSpeedUpLand, Rule::FieldOfView) &&
           s.number("fov_speedUp_air", c.fovSpeedUpAir, Rule::FieldOfView) &&
           s.number("rotation_default", c.rotationDefault, Rule::Pitch) &&
           s.number("rotation_speedUp", c.rotationSpeedUp, Rule::Pitch) &&
           s.number("inc_dist", c.incDistToPlayer, Rule::AboveZero) &&
           s.number("dec_dist", c.decDistToPlayer, Rule::AboveZero) &&
           s.number("dec_dist_after_hit", c.decDistToPlayerAfterHit, Rule::AboveZero) &&
           s.number("inc_height", c.incHeightToPlayer, Rule::AboveZero) &&
           s.number("dec_height", c.decHeightToPlayer, Rule::AboveZero) &&
           s.number("dec_height_after_hit", c.decHeightToPlayerAfterHit, Rule::AboveZero) &&
           s.number("inc_fov", c.incFov, Rule::AboveZero) && s.number("dec_fov", c.decFov, Rule::AboveZero) &&
           s.number("dec_fov_after_hit", c.decFovAfterHit, Rule::AboveZero) &&
           s.number("inc_rotation", c.incRotation, Rule::AboveZero) &&
           s.number("dec_rotation", c.decRotation, Rule::AboveZero) &&
           s.number("dec_rotation_after_hit_land", c.decRotationAfterHitLand, Rule::AboveZero) &&
           s.number("dec_rotation_after_hit_air", c.decRotationAfterHitAir, Rule::AboveZero) &&
           s.number("shake_hit_dist", c.shakeHitMaxDisplacement, Rule::NotNegative) &&
           s.number("shake_hit_speed", c.shakeHitSpeed, Rule::NotNegative) &&
           s.number("shake_hit_duration", c.shakeHitDuration, Rule::NotNegative) &&
           s.number("shake_turbo_dist", c.shakeTurboMaxDisplacement, Rule::NotNegative) &&
           s.number("shake_turbo_speed", c.shakeTurboSpeed, Rule::NotNegative));
    // A speed-up value never lies under its resting one: the camera only ever widens while speeding up.
    const auto pair = [&](float& rest, float& speedUp, float oldRest, float oldSpeedUp, const char* column) {
        if (speedUp >= rest) return;
        s.refuse(column, "the speed-up value " + shownNumber(speedUp) + " lies under the resting " +
                             shownNumber(rest));
        rest = oldRest;
        speedUp = oldSpeedUp;
    };
    pair(c.distToPlayerDefault, c.distToPlayerSpeedUp, before[0], before[1], "dist_speedUp");
    pair(c.heightToPlayerDefault, c.heightToPlayerSpeedUpLand, before[2], before[3], "height_speedUp_land");
    if (c.heightToPlayerSpeedUpAir < c.heightToPlayerDefault) {
        s.refuse("height_speedUp_air", "the speed-up value lies under the resting one");
        c.heightToPlayerSpeedUpAir = std::max(before[4], c.heightToPlayerDefault);
    }
    pair(c.fovDefault, c.fovSpeedUpLand, before[5], before[6], "fov_speedUp_land");
    if (c.fovSpeedUpAir < c.fovDefault) {
        s.refuse("fov_speedUp_air", "the speed-up value lies under the resting one");
        c.fovSpeedUpAir = std::max(before[7], c.fovDefault);
    }
    pair(c.rotationDefault, c.rotationSpeedUp, before[8], before[9], "rotation_speedUp");
}

std::optional<OpponentLaneChanges> readOpponent(const Sheets& sheets) {
    Document doc("opponent", sheets);
    auto s = doc.sheet(0);
    constexpr float unset = std::numeric_limits<float>::quiet_NaN();
    OpponentLaneChanges v{unset, unset, -1, unset, unset};
    if (!(s.number("change_lane_time_min", v.timeMin, Rule::NotNegative) &&
          s.number("change_lane_time_max", v.timeMax, Rule::NotNegative) &&
          s.integer("change_lane_odds", v.odds, Rule::NotNegative) &&
          s.number("change_lane_dist_min", v.distMin, Rule::NotNegative) &&
          s.number("change_lane_dist_max", v.distMax, Rule::NotNegative)))
        return std::nullopt;
    // The five travel together in one event: one refused value keeps all of the current ones.
    if (std::isnan(v.timeMin) || std::isnan(v.timeMax) || v.odds < 0 || std::isnan(v.distMin) ||
        std::isnan(v.distMax)) {
        engine::log().warn("Remote configuration: opponent document refused; the current lane changes stay");
        return std::nullopt;
    }
    if (v.timeMax < v.timeMin) {
        s.refuse("change_lane_time_max", "is below change_lane_time_min");
        return std::nullopt;
    }
    if (!(v.distMax > v.distMin)) {
        s.refuse("change_lane_dist_max", "must be above change_lane_dist_min");
        return std::nullopt;
    }
    return v;
}

}  // namespace RemoteTuning

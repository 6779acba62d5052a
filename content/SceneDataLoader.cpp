// The scene data reader: JSON → CoreConfig with strict checks. Every refusal is one Refusal
// (place + reason) thrown inside the reader and turned into the file's one message at the top.
#include "content/SceneDataLoader.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <set>
#include <sstream>
#include <stdexcept>

#include "content/VariantNames.h"
#include "engine/core/Log.h"

namespace content {

namespace {

using Json = nlohmann::ordered_json;

// Why a file is refused: the JSON path of the offending place and what is wrong there.
struct Refusal {
    std::string place;
    std::string reason;
};

[[noreturn]] void refuse(std::string place, std::string reason) {
    throw Refusal{std::move(place), std::move(reason)};
}

std::string shown(const std::string& place) {
    return place.empty() ? "(top level)" : place;
}

std::string number(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

// "a text (\"fast\")", "a list", ...: what was found where something else was expected.
std::string describe(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return std::string("a boolean (") + (value.get<bool>() ? "true" : "false") + ")";
        case Json::value_t::string:
            return "a text (\"" + value.get<std::string>() + "\")";
        case Json::value_t::array:
            return "a list";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return "the number " + value.dump();
        default:
            return "a value of another kind";
    }
}

size_t editDistance(std::string_view a, std::string_view b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t above = row[j];
            const size_t change = diagonal + (a[i - 1] == b[j - 1] ? 0 : 1);
            row[j] = std::min({above + 1, row[j - 1] + 1, change});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// One JSON object being read: it knows its place, refuses keys it does not accept and names
// missing required keys. Every key read must be among the accepted ones.
class Fields {
public:
    Fields(const Json& object, std::string objectPlace, std::initializer_list<std::string_view> keys)
        : node(object), place(std::move(objectPlace)), accepted(keys) {
        if (!node.is_object()) refuse(shown(place), "expected an object, found " + describe(node));
        for (const auto& item : node.items()) {
            if (std::find(accepted.begin(), accepted.end(), item.key()) != accepted.end()) continue;
            std::string reason = "unknown key";
            std::string_view closest;
            size_t best = 4;  // suggest only near misses
            for (std::string_view known : accepted) {
                const size_t distance = editDistance(item.key(), known);
                if (distance < best) {
                    best = distance;
                    closest = known;
                }
            }
            if (!closest.empty()) reason += " (did you mean \"" + std::string(closest) + "\"?)";
            refuse(at(item.key()), reason);
        }
    }

    std::string at(std::string_view key) const {
        return place.empty() ? std::string(key) : place + "." + std::string(key);
    }
    const std::string& here() const { return place; }

    const Json* find(std::string_view key) const {
        if (std::find(accepted.begin(), accepted.end(), key) == accepted.end()) {
            throw std::logic_error("scene data reader asks for an undeclared key " + std::string(key));
        }
        const auto found = node.find(std::string(key));
        return found == node.end() ? nullptr : &*found;
    }

    const Json& required(std::string_view key) const {
        const Json* value = find(key);
        if (value == nullptr) refuse(shown(place), "missing required key \"" + std::string(key) + "\"");
        return *value;
    }

    // Reads `key` into `target` with `read(value, place)` when present; leaves the default otherwise.
    template <class T, class Read>
    bool optional(std::string_view key, T& target, Read read) const {
        const Json* value = find(key);
        if (value == nullptr) return false;
        target = read(*value, at(key));
        return true;
    }

    template <class T, class Read>
    void require(std::string_view key, T& target, Read read) const {
        target = read(required(key), at(key));
    }

private:
    const Json& node;
    std::string place;
    std::vector<std::string_view> accepted;
};

float readFloat(const Json& value, const std::string& place) {
    if (!value.is_number()) refuse(place, "expected a number, found " + describe(value));
    const double read = value.get<double>();
    if (!std::isfinite(read) || std::fabs(read) > std::numeric_limits<float>::max()) {
        refuse(place, "the number " + value.dump() + " is out of range");
    }
    return static_cast<float>(read);
}

int readInt(const Json& value, const std::string& place) {
    if (value.is_number_unsigned()) {
        const auto read = value.get<uint64_t>();
        if (read > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
            refuse(place, "the number " + value.dump() + " is out of range");
        }
        return static_cast<int>(read);
    }
    if (value.is_number_integer()) {
        const auto read = value.get<int64_t>();
        if (read < std::numeric_limits<int32_t>::min() || read > std::numeric_limits<int32_t>::max()) {
            refuse(place, "the number " + value.dump() + " is out of range");
        }
        return static_cast<int>(read);
    }
    refuse(place, "expected a whole number, found " + describe(value));
}

std::string readText(const Json& value, const std::string& place) {
    if (!value.is_string()) refuse(place, "expected a text, found " + describe(value));
    return value.get<std::string>();
}

template <class E>
E readEnum(const Json& value, const std::string& place) {
    const std::string accepted = " (one of " + acceptedNames<E>() + ")";
    if (!value.is_string()) {
        refuse(place, "expected the name of a " + std::string(VariantNames<E>::type) + accepted + ", found " +
                          describe(value));
    }
    const auto name = value.get<std::string>();
    const auto read = valueNamed<E>(name);
    if (!read)
        refuse(place, "unknown " + std::string(VariantNames<E>::type) + " \"" + name + "\"" + accepted);
    return *read;
}

glm::vec3 readPosition(const Json& value, const std::string& place) {
    if (!value.is_array() || value.size() != 3) {
        refuse(place, "expected a position [x, y, z], found " +
                          (value.is_array() ? "a list of " + std::to_string(value.size()) : describe(value)));
    }
    glm::vec3 position;
    for (int axis = 0; axis < 3; ++axis) {
        position[axis] =
            readFloat(value[static_cast<size_t>(axis)], place + "[" + std::to_string(axis) + "]");
    }
    return position;
}

std::vector<float> readTimes(const Json& value, const std::string& place) {
    if (!value.is_array()) refuse(place, "expected a list of seconds, found " + describe(value));
    std::vector<float> times;
    for (size_t i = 0; i < value.size(); ++i) {
        const std::string element = place + "[" + std::to_string(i) + "]";
        const float time = readFloat(value[i], element);
        if (!(time > 0.0f))
            refuse(element, "a checkpoint time must be above 0 seconds, found " + number(time));
        times.push_back(time);
    }
    return times;
}

void atLeast(float value, float lowest, const std::string& place, std::string_view what) {
    if (value < lowest) {
        refuse(place, std::string(what) + " must be " + number(lowest) + " or more, found " + number(value));
    }
}

void atLeast(int value, int lowest, const std::string& place, std::string_view what) {
    if (value < lowest) {
        refuse(place, std::string(what) + " must be " + std::to_string(lowest) + " or more, found " +
                          std::to_string(value));
    }
}

CoreConfig::UpgradePlayerConfig readUpgrade(const Json& value, const std::string& place) {
    const Fields fields(value, place, {"startLevel", "upgradedLevels", "upgradeableLevels", "totalLevels"});
    CoreConfig::UpgradePlayerConfig upgrade;
    fields.optional("startLevel", upgrade.startLevel, readInt);
    fields.optional("upgradedLevels", upgrade.upgradedLevels, readInt);
    fields.optional("upgradeableLevels", upgrade.upgradeableLevels, readInt);
    fields.optional("totalLevels", upgrade.totalLevels, readInt);

    atLeast(upgrade.totalLevels, 1, fields.at("totalLevels"), "the level scale");
    atLeast(upgrade.startLevel, 0, fields.at("startLevel"), "the start level");
    if (upgrade.startLevel > upgrade.totalLevels) {
        refuse(fields.at("startLevel"), "the start level " + std::to_string(upgrade.startLevel) +
                                            " is above totalLevels " + std::to_string(upgrade.totalLevels));
    }
    atLeast(upgrade.upgradeableLevels, 0, fields.at("upgradeableLevels"), "the purchasable levels");
    if (upgrade.upgradedLevels < 0 || upgrade.upgradedLevels > upgrade.upgradeableLevels) {
        refuse(fields.at("upgradedLevels"),
               "bought levels must lie in 0.." + std::to_string(upgrade.upgradeableLevels) +
                   " (upgradeableLevels), found " + std::to_string(upgrade.upgradedLevels));
    }
    return upgrade;
}

CoreConfig::SpeedData readSpeed(const Json& value, const std::string& place) {
    const Fields fields(
        value, place,
        {"speedPlayer_GameDirectionFW", "speedPlayer_GameDirectionBW", "speedPlayer_GameDirectionST",
         "speedPlayer_GameShots", "speedPlayerMax", "upgrade"});
    CoreConfig::SpeedData speed;
    fields.optional("speedPlayer_GameDirectionFW", speed.speedPlayer_GameDirectionFW, readFloat);
    fields.optional("speedPlayer_GameDirectionBW", speed.speedPlayer_GameDirectionBW, readFloat);
    fields.optional("speedPlayer_GameDirectionST", speed.speedPlayer_GameDirectionST, readFloat);
    fields.optional("speedPlayer_GameShots", speed.speedPlayer_GameShots, readFloat);
    fields.optional("speedPlayerMax", speed.speedPlayerMax, readFloat);
    fields.require("upgrade", speed.upgrade, readUpgrade);
    atLeast(speed.speedPlayer_GameDirectionFW, 0.0f, fields.at("speedPlayer_GameDirectionFW"), "a speed");
    atLeast(speed.speedPlayer_GameDirectionBW, 0.0f, fields.at("speedPlayer_GameDirectionBW"), "a speed");
    atLeast(speed.speedPlayer_GameDirectionST, 0.0f, fields.at("speedPlayer_GameDirectionST"), "a speed");
    atLeast(speed.speedPlayer_GameShots, 0.0f, fields.at("speedPlayer_GameShots"), "a speed");
    atLeast(speed.speedPlayerMax, 0.0f, fields.at("speedPlayerMax"), "the speed cap");
    return speed;
}

CoreConfig::TurboData readTurbo(const Json& value, const std::string& place) {
    const Fields fields(value, place, {"turboSpeedInc", "turboDuration", "upgrade"});
    CoreConfig::TurboData turbo;
    fields.optional("turboSpeedInc", turbo.turboSpeedInc, readFloat);
    fields.optional("turboDuration", turbo.turboDuration, readFloat);
    fields.require("upgrade", turbo.upgrade, readUpgrade);
    atLeast(turbo.turboDuration, 0.0f, fields.at("turboDuration"), "a duration");
    return turbo;
}

CoreConfig::ComboData readCombo(const Json& value, const std::string& place) {
    const Fields fields(value, place, {"comboSpeedInc", "comboDuration", "upgrade"});
    CoreConfig::ComboData combo;
    fields.optional("comboSpeedInc", combo.comboSpeedInc, readFloat);
    fields.optional("comboDuration", combo.comboDuration, readFloat);
    fields.require("upgrade", combo.upgrade, readUpgrade);
    atLeast(combo.comboDuration, 0.0f, fields.at("comboDuration"), "a duration");
    return combo;
}

CoreConfig::HitData readHit(const Json& value, const std::string& place) {
    const Fields fields(value, place, {"hitSpeedDec", "hitDuration", "upgrade"});
    CoreConfig::HitData hit;
    fields.optional("hitSpeedDec", hit.hitSpeedDec, readFloat);
    fields.optional("hitDuration", hit.hitDuration, readFloat);
    fields.require("upgrade", hit.upgrade, readUpgrade);
    if (hit.hitSpeedDec > 0.0f) {
        refuse(fields.at("hitSpeedDec"),
               "a hit slows the racer: must be 0 or below, found " + number(hit.hitSpeedDec));
    }
    atLeast(hit.hitDuration, 0.0f, fields.at("hitDuration"), "a duration");
    return hit;
}

struct Racer {
    CoreConfig::PlayerData data;
    RacerLook look;
};

Racer readRacer(const Json& value, const std::string& place) {
    const Fields fields(value, place,
                        {"name", "model", "about", "iniSelectionPositionLand", "iniSelectionPositionAir",
                         "iniGameplayPosition", "speed", "turbo", "combo", "hit"});
    Racer racer;
    fields.require("name", racer.look.name, readText);
    if (racer.look.name.empty()) refuse(fields.at("name"), "a racer needs a name");
    fields.require("model", racer.look.model, readText);
    if (racer.look.model.empty()) refuse(fields.at("model"), "a racer needs a model id");
    std::string about;
    fields.optional("about", about, readText);
    fields.optional("iniSelectionPositionLand", racer.data.iniSelectionPositionLand, readPosition);
    fields.optional("iniSelectionPositionAir", racer.data.iniSelectionPositionAir, readPosition);
    fields.optional("iniGameplayPosition", racer.data.iniGameplayPosition, readPosition);
    fields.require("speed", racer.data.speed, readSpeed);
    fields.require("turbo", racer.data.turbo, readTurbo);
    fields.require("combo", racer.data.combo, readCombo);
    fields.require("hit", racer.data.hit, readHit);
    return racer;
}

CoreConfig::UpgradeGlobalConfig readGlobalUpgrade(const Json& value, const std::string& place) {
    const Fields fields(value, place, {"levelDeltaSpeed", "levelDeltaDuration"});
    CoreConfig::UpgradeGlobalConfig upgrade;
    fields.optional("levelDeltaSpeed", upgrade.levelDeltaSpeed, readFloat);
    fields.optional("levelDeltaDuration", upgrade.levelDeltaDuration, readFloat);
    return upgrade;
}

CoreConfig::UpgradeSpeedGlobalConfig readSpeedUpgrade(const Json& value, const std::string& place) {
    const Fields fields(value, place, {"levelDeltaSpeed", "levelDeltaSpeedMax"});
    CoreConfig::UpgradeSpeedGlobalConfig upgrade;
    fields.optional("levelDeltaSpeed", upgrade.levelDeltaSpeed, readFloat);
    fields.optional("levelDeltaSpeedMax", upgrade.levelDeltaSpeedMax, readFloat);
    return upgrade;
}

// Rules that join a racer's record with the global upgrade records and the variant: checked at
// no bought level and at the highest purchasable one (every value is linear in the level).
void checkRacerAtLevels(const CoreConfig& config, const CoreConfig::PlayerData& racer,
                        const std::string& place) {
    for (const int bought : {0, racer.speed.upgrade.upgradeableLevels}) {
        CoreConfig::SpeedData speed = racer.speed;
        speed.upgrade.upgradedLevels = bought;
        const float normal = speed.SpeedPlayerUpgraded(config);
        const float cap = speed.SpeedPlayerMaxUpgraded(config);
        if (normal > cap) {
            refuse(place + ".speed", "at " + std::to_string(bought) + " bought levels the normal speed " +
                                         number(normal) + " is above the speed cap " + number(cap));
        }
    }
    const auto durations = [&](const char* record, const char* field,
                               const CoreConfig::UpgradePlayerConfig& upgrade, float base, float delta) {
        const float top = base + delta * static_cast<float>(upgrade.upgradeableLevels);
        if (top < 0.0f) {
            refuse(place + "." + record + "." + field, "at " + std::to_string(upgrade.upgradeableLevels) +
                                                           " bought levels the duration would be " +
                                                           number(top) + " seconds");
        }
    };
    durations("turbo", "turboDuration", racer.turbo.upgrade, racer.turbo.turboDuration,
              config.turboUpgrade.levelDeltaDuration);
    durations("combo", "comboDuration", racer.combo.upgrade, racer.combo.comboDuration,
              config.comboUpgrade.levelDeltaDuration);
    durations("hit", "hitDuration", racer.hit.upgrade, racer.hit.hitDuration,
              config.hitUpgrade.levelDeltaDuration);
    const float topHit = racer.hit.hitSpeedDec + config.hitUpgrade.levelDeltaSpeed *
                                                     static_cast<float>(racer.hit.upgrade.upgradeableLevels);
    if (topHit > 0.0f) {
        refuse(place + ".hit.hitSpeedDec", "at " + std::to_string(racer.hit.upgrade.upgradeableLevels) +
                                               " bought levels a hit would speed the racer up (" +
                                               number(topHit) + ")");
    }
}

SceneData readScene(const Json& document) {
    const Fields fields(document, "",
                        {"about",
                         "gameDirection",
                         "gameStaticType",
                         "gameShots",
                         "gameRamps",
                         "gameEnvironment",
                         "gameDaytime",
                         "playersCategory",
                         "playersAnimation",
                         "players",
                         "checkpointTimes_ShotsOn",
                         "checkpointTimes_ShotsOff",
                         "speedUpgrade",
                         "turboUpgrade",
                         "comboUpgrade",
                         "hitUpgrade",
                         "accelPlayerFw",
                         "accelPlayerBw",
                         "accelOpponentFw_GameDirectionFW",
                         "accelOpponentBw_GameDirectionFW",
                         "accelOpponentFw_GameDirectionBW",
                         "accelOpponentBw_GameDirectionBW",
                         "speedTraffic_GameDirectionFW",
                         "speedSlowTraffic_GameDirectionFW",
                         "speedTraffic_GameDirectionBW",
                         "speedSlowTraffic_GameDirectionBW",
                         "turbosToEnable",
                         "immuneDuration",
                         "themeIni",
                         "themeChangeTimeMin",
                         "themeChangeTimeMax",
                         "metersFactor",
                         "addMetersTurbo",
                         "addMetersExplosion",
                         "addMetersCombo",
                         "addTimeSaveMe",
                         "addTimeCombos",
                         "numCombosAddTime",
                         "maxCombos",
                         "distSlipsteam_GameDirectionFW",
                         "distSlipsteam_GameDirectionBW"});
    SceneData scene;
    CoreConfig& config = scene.config;

    std::string about;
    fields.optional("about", about, readText);

    fields.require("gameDirection", config.gameDirection, readEnum<GameDirection>);
    fields.require("gameStaticType", config.gameStaticType, readEnum<GameStaticType>);
    fields.require("gameShots", config.gameShots, readEnum<GameShots>);
    fields.require("gameRamps", config.gameRamps, readEnum<GameRamps>);
    fields.require("gameEnvironment", config.gameEnvironment, readEnum<GameEnvironment>);
    fields.require("gameDaytime", config.gameDaytime, readEnum<GameDaytime>);
    fields.require("playersCategory", config.playersCategory, readEnum<GameCategory>);
    fields.require("playersAnimation", config.playersAnimation, readEnum<GameAnimation>);

    const Json& roster = fields.required("players");
    if (!roster.is_array())
        refuse(fields.at("players"), "expected a list of racers, found " + describe(roster));
    if (roster.empty())
        refuse(fields.at("players"), "the roster is empty; the game needs at least one racer");
    std::set<std::string> names;
    for (size_t i = 0; i < roster.size(); ++i) {
        const std::string place = "players[" + std::to_string(i) + "]";
        Racer racer = readRacer(roster[i], place);
        if (!names.insert(racer.look.name).second) {
            refuse(place + ".name", "the name \"" + racer.look.name + "\" is used by an earlier racer");
        }
        config.players.push_back(racer.data);
        scene.racers.push_back(std::move(racer.look));
    }

    const bool hasShotsOn =
        fields.optional("checkpointTimes_ShotsOn", config.checkpointTimes_ShotsOn, readTimes);
    const bool hasShotsOff =
        fields.optional("checkpointTimes_ShotsOff", config.checkpointTimes_ShotsOff, readTimes);
    const bool shotsOn = config.gameShots == GameShots::On;
    const std::string selected = shotsOn ? "checkpointTimes_ShotsOn" : "checkpointTimes_ShotsOff";
    if (!(shotsOn ? hasShotsOn : hasShotsOff)) {
        refuse(shown(fields.here()), "missing required key \"" + selected + "\" (gameShots is " +
                                         std::string(nameOf(config.gameShots)) + ")");
    }
    if (config.checkpointTimes().empty()) {
        refuse(fields.at(selected), "the list is empty, but gameShots " +
                                        std::string(nameOf(config.gameShots)) +
                                        " races on it; give at least one checkpoint time");
    }

    fields.require("speedUpgrade", config.speedUpgrade, readSpeedUpgrade);
    fields.require("turboUpgrade", config.turboUpgrade, readGlobalUpgrade);
    fields.require("comboUpgrade", config.comboUpgrade, readGlobalUpgrade);
    fields.require("hitUpgrade", config.hitUpgrade, readGlobalUpgrade);

    fields.optional("accelPlayerFw", config.accelPlayerFw, readFloat);
    fields.optional("accelPlayerBw", config.accelPlayerBw, readFloat);
    fields.optional("accelOpponentFw_GameDirectionFW", config.accelOpponentFw_GameDirectionFW, readFloat);
    fields.optional("accelOpponentBw_GameDirectionFW", config.accelOpponentBw_GameDirectionFW, readFloat);
    fields.optional("accelOpponentFw_GameDirectionBW", config.accelOpponentFw_GameDirectionBW, readFloat);
    fields.optional("accelOpponentBw_GameDirectionBW", config.accelOpponentBw_GameDirectionBW, readFloat);

    const auto nonNegative = [&](std::string_view key, float& target, std::string_view what) {
        fields.optional(key, target, readFloat);
        atLeast(target, 0.0f, fields.at(key), what);
    };
    nonNegative("speedTraffic_GameDirectionFW", config.speedTraffic_GameDirectionFW, "a traffic speed");
    nonNegative("speedSlowTraffic_GameDirectionFW", config.speedSlowTraffic_GameDirectionFW,
                "a traffic speed");
    nonNegative("speedTraffic_GameDirectionBW", config.speedTraffic_GameDirectionBW, "a traffic speed");
    nonNegative("speedSlowTraffic_GameDirectionBW", config.speedSlowTraffic_GameDirectionBW,
                "a traffic speed");

    fields.optional("turbosToEnable", config.turbosToEnable, readInt);
    atLeast(config.turbosToEnable, 1, fields.at("turbosToEnable"), "the turbo items needed");
    nonNegative("immuneDuration", config.immuneDuration, "a duration");
    fields.optional("themeIni", config.themeIni, readEnum<ThemeId>);
    nonNegative("themeChangeTimeMin", config.themeChangeTimeMin, "a duration");
    nonNegative("themeChangeTimeMax", config.themeChangeTimeMax, "a duration");
    if (config.themeChangeTimeMin > config.themeChangeTimeMax) {
        refuse(fields.at("themeChangeTimeMin"),
               "the earliest theme change " + number(config.themeChangeTimeMin) + " is after the latest " +
                   number(config.themeChangeTimeMax));
    }
    fields.optional("metersFactor", config.metersFactor, readFloat);
    if (!(config.metersFactor > 0.0f)) {
        refuse(fields.at("metersFactor"), "must be above 0, found " + number(config.metersFactor));
    }
    nonNegative("addMetersTurbo", config.addMetersTurbo, "a bonus");
    nonNegative("addMetersExplosion", config.addMetersExplosion, "a bonus");
    nonNegative("addMetersCombo", config.addMetersCombo, "a bonus");
    nonNegative("addTimeSaveMe", config.addTimeSaveMe, "a duration");
    nonNegative("addTimeCombos", config.addTimeCombos, "a duration");
    fields.optional("numCombosAddTime", config.numCombosAddTime, readInt);
    atLeast(config.numCombosAddTime, 1, fields.at("numCombosAddTime"), "the combo step that adds time");
    fields.optional("maxCombos", config.maxCombos, readInt);
    atLeast(config.maxCombos, 1, fields.at("maxCombos"), "the highest combo");
    nonNegative("distSlipsteam_GameDirectionFW", config.distSlipsteam_GameDirectionFW, "a distance");
    nonNegative("distSlipsteam_GameDirectionBW", config.distSlipsteam_GameDirectionBW, "a distance");

    for (size_t i = 0; i < config.players.size(); ++i) {
        checkRacerAtLevels(config, config.players[i], "players[" + std::to_string(i) + "]");
    }
    return scene;
}

// Watches the parser for a key given twice in one object, which JSON readers otherwise settle
// silently by keeping one of the values. Records the place of the first one.
class DuplicateKeys {
public:
    bool seen(Json::parse_event_t event, const Json& parsed) {
        using Event = Json::parse_event_t;
        switch (event) {
            case Event::object_start:
                stack.emplace_back().array = false;
                break;
            case Event::array_start:
                stack.emplace_back().array = true;
                break;
            case Event::key: {
                Frame& frame = stack.back();
                frame.key = parsed.get<std::string>();
                if (!frame.keys.insert(frame.key).second && !first) first = place();
                break;
            }
            case Event::object_end:
            case Event::array_end:
                stack.pop_back();
                elementDone();
                break;
            case Event::value:
                elementDone();
                break;
        }
        return true;
    }

    const std::optional<std::string>& duplicate() const { return first; }

private:
    struct Frame {
        bool array = false;
        size_t index = 0;  // element being read, for lists
        std::string key;   // key being read, for objects
        std::set<std::string> keys;
    };

    void elementDone() {
        if (!stack.empty() && stack.back().array) ++stack.back().index;
    }

    std::string place() const {
        std::string path;
        for (const Frame& frame : stack) {
            if (frame.array) {
                path += "[" + std::to_string(frame.index) + "]";
            } else {
                if (!path.empty()) path += ".";
                path += frame.key;
            }
        }
        return path;
    }

    std::vector<Frame> stack;
    std::optional<std::string> first;
};

// nlohmann's messages start with "[json.exception.parse_error.101] "; the reader needs the rest.
std::string withoutExceptionTag(const std::string& message) {
    if (message.rfind("[json.exception.", 0) == 0) {
        const size_t end = message.find("] ");
        if (end != std::string::npos) return message.substr(end + 2);
    }
    return message;
}

}  // namespace

SceneDataLoader::Result SceneDataLoader::parse(std::string_view text, const std::string& fileName) {
    Result result;
    DuplicateKeys duplicates;
    Json document;
    try {
        document = Json::parse(text.begin(), text.end(),
                               [&duplicates](int, Json::parse_event_t event, Json& parsed) {
                                   return duplicates.seen(event, parsed);
                               });
    } catch (const Json::exception& error) {
        result.error = fileName + ": not valid JSON: " + withoutExceptionTag(error.what());
        return result;
    }
    if (duplicates.duplicate()) {
        result.error = fileName + ": " + *duplicates.duplicate() + ": the key is given twice";
        return result;
    }
    try {
        result.data = readScene(document);
    } catch (const Refusal& refusal) {
        result.error = fileName + ": " + refusal.place + ": " + refusal.reason;
    }
    return result;
}

SceneDataLoader::Result SceneDataLoader::loadFile(const std::filesystem::path& file) {
    std::error_code ignored;
    if (std::filesystem::is_directory(file, ignored)) {
        Result result;
        result.error = file.string() + ": cannot be read (it is a folder)";
        return result;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Result result;
        result.error = file.string() + ": cannot be read (" + std::strerror(errno) + ")";
        return result;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        Result result;
        result.error = file.string() + ": cannot be read";
        return result;
    }
    return parse(text.str(), file.string());
}

std::optional<std::string> SceneDataLoader::loadInto(const std::filesystem::path& file, CoreConfig& config,
                                                     std::vector<RacerLook>& racers) {
    Result result = loadFile(file);
    if (!result.ok()) {
        engine::log().error("Scene data refused: {}", result.error);
        return result.error;
    }
    config = result.data->config;
    racers = std::move(result.data->racers);
    return std::nullopt;
}

}  // namespace content

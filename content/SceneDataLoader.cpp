// The scene data reader: JSON → CoreConfig with strict checks. Every refusal is one json::Refusal
// (place + reason) thrown inside the reader and turned into the file's one message at the top.
#include "content/SceneDataLoader.h"

#include <set>

#include "content/JsonReading.h"
#include "content/VariantNames.h"
#include "content/models/ModelLibrary.h"
#include "engine/core/Log.h"

namespace content {

namespace {

using json::describe;
using json::Fields;
using json::Json;
using json::number;
using json::readFloat;
using json::readInt;
using json::readText;
using json::refuse;

// Scene data names the nearest accepted key when a key is unknown: the file has many long names.
constexpr json::Wording wording{.suggestKeys = true};
// Each racer is a model built up front and a place on the selection screen.
constexpr size_t maxRacers = 100;

// Serves each variant enum through its VariantNames entry, so the accepted names in a refusal come
// from the same source as the type name. Both kinds of refusal, wrong type and unknown name, list
// them.
template <class E>
E readEnum(const Json& value, const std::string& place) {
    const std::string accepted = " (one of " + acceptedNames<E>() + ")";
    if (!value.is_string()) {
        refuse(place, "expected the name of a " + std::string(VariantNames<E>::type) + accepted + ", found " +
                          describe(value));
    }
    // Reached only for a string, because refuse throws; the same holds for the dereference of read
    // below.
    const auto name = value.get<std::string>();
    const auto read = valueNamed<E>(name);
    if (!read)
        refuse(place, "unknown " + std::string(VariantNames<E>::type) + " \"" + name + "\"" + accepted);
    return *read;
}

// Takes exactly three numbers. A wrong length and a wrong type get different messages: [1, 2] is
// reported as a list of 2, while a non-list value is described by what it is.
glm::vec3 readPosition(const Json& value, const std::string& place) {
    if (!value.is_array() || value.size() != 3) {
        refuse(place, "expected a position [x, y, z], found " +
                          (value.is_array() ? "a list of " + std::to_string(value.size()) : describe(value)));
    }
    glm::vec3 position;
    for (int axis = 0; axis < 3; ++axis) {
        // Each axis is read under its own element place, so a bad number is reported at its index
        // and not at the position as a whole.
        position[axis] =
            readFloat(value[static_cast<size_t>(axis)], json::element(place, static_cast<size_t>(axis)));
    }
    return position;
}

// The check and its message both use this limit, so the text quotes the value that is enforced.
// Exactly 1 second is accepted.
constexpr float minCheckpointSeconds = 1.0f;

// An empty list passes here and comes back empty; readScene decides whether that is allowed, since
// only the list the variant races on must have entries.
std::vector<float> readTimes(const Json& value, const std::string& place) {
    if (!value.is_array()) refuse(place, "expected a list of seconds, found " + describe(value));
    json::requireAtMost(value, place);
    std::vector<float> times;
    for (size_t i = 0; i < value.size(); ++i) {
        const std::string at = json::element(place, i);
        // The test that follows is written as a negated >= so that a NaN, which fails every
        // ordered comparison, would be refused as well.
        const float time = readFloat(value[i], at);
        // A stretch shorter than this runs out before the racer has left the start: the race
        // would end at once or, below a frame, never reach its score.
        if (!(time >= minCheckpointSeconds)) {
            refuse(at, "a checkpoint time must be " + number(minCheckpointSeconds) +
                           " seconds or more, found " + number(time));
        }
        times.push_back(time);
    }
    return times;
}

// The limit itself is accepted. The place must be that of the offending field, as it is what the
// refusal points to.
void atLeast(float value, float lowest, const std::string& place, std::string_view what) {
    if (value < lowest) {
        refuse(place, std::string(what) + " must be " + number(lowest) + " or more, found " + number(value));
    }
}

// The integer overload prints whole numbers and compares without rounding. Value and limit must
// have the same type: an int with a float limit would make the call ambiguous.
void atLeast(int value, int lowest, const std::string& place, std::string_view what) {
    if (value < lowest) {
        refuse(place, std::string(what) + " must be " + std::to_string(lowest) + " or more, found " +
                          std::to_string(value));
    }
}

// Reads one racer's level counts for one ability. Every key is optional, so the limits are tested
// on the finished record and also cover a value the file did not give.
CoreConfig::UpgradePlayerConfig readUpgrade(const Json& value, const std::string& place) {
    const Fields fields(value, place, {"startLevel", "upgradedLevels", "upgradeableLevels", "totalLevels"},
                        wording);
    CoreConfig::UpgradePlayerConfig upgrade;
    fields.optional("startLevel", upgrade.startLevel, readInt);
    fields.optional("upgradedLevels", upgrade.upgradedLevels, readInt);
    fields.optional("upgradeableLevels", upgrade.upgradeableLevels, readInt);
    fields.optional("totalLevels", upgrade.totalLevels, readInt);

    // The scale is checked before the start level because it is the upper bound there: a start
    // level of 11 on a scale of 10 is refused, 10 is accepted.
    atLeast(upgrade.totalLevels, 1, fields.at("totalLevels"), "the level scale");
    atLeast(upgrade.startLevel, 0, fields.at("startLevel"), "the start level");
    if (upgrade.startLevel > upgrade.totalLevels) {
        refuse(fields.at("startLevel"), "the start level " + std::to_string(upgrade.startLevel) +
                                            " is above totalLevels " + std::to_string(upgrade.totalLevels));
    }
    // Must come before the bought-level check, which uses this count as its upper end; a negative
    // count would leave a range with nothing in it. With 5 purchasable levels, 0 to 5 may be
    // bought and 6 is refused.
    atLeast(upgrade.upgradeableLevels, 0, fields.at("upgradeableLevels"), "the purchasable levels");
    if (upgrade.upgradedLevels < 0 || upgrade.upgradedLevels > upgrade.upgradeableLevels) {
        refuse(fields.at("upgradedLevels"),
               "bought levels must lie in 0.." + std::to_string(upgrade.upgradeableLevels) +
                   " (upgradeableLevels), found " + std::to_string(upgrade.upgradedLevels));
    }
    return upgrade;
}

// Checks only what the record can show alone, namely that no speed is negative. Whether the normal
// speed stays under the cap depends on the global upgrade steps, so checkRacerAtLevels tests that
// once those are read.
CoreConfig::SpeedData readSpeed(const Json& value, const std::string& place) {
    const Fields fields(value, place,
                        {"speedPlayer_GameDirectionFW", "speedPlayer_GameDirectionBW",
                         "speedPlayer_GameDirectionST", "speedPlayer_GameShots", "speedPlayerMax", "upgrade"},
                        wording);
    CoreConfig::SpeedData speed;
    fields.optional("speedPlayer_GameDirectionFW", speed.speedPlayer_GameDirectionFW, readFloat);
    fields.optional("speedPlayer_GameDirectionBW", speed.speedPlayer_GameDirectionBW, readFloat);
    fields.optional("speedPlayer_GameDirectionST", speed.speedPlayer_GameDirectionST, readFloat);
    fields.optional("speedPlayer_GameShots", speed.speedPlayer_GameShots, readFloat);
    fields.optional("speedPlayerMax", speed.speedPlayerMax, readFloat);
    // The upgrade record is required even though the speeds are optional; readUpgrade reports its
    // errors under this racer's path.
    fields.require("upgrade", speed.upgrade, readUpgrade);
    atLeast(speed.speedPlayer_GameDirectionFW, 0.0f, fields.at("speedPlayer_GameDirectionFW"), "a speed");
    atLeast(speed.speedPlayer_GameDirectionBW, 0.0f, fields.at("speedPlayer_GameDirectionBW"), "a speed");
    atLeast(speed.speedPlayer_GameDirectionST, 0.0f, fields.at("speedPlayer_GameDirectionST"), "a speed");
    atLeast(speed.speedPlayer_GameShots, 0.0f, fields.at("speedPlayer_GameShots"), "a speed");
    atLeast(speed.speedPlayerMax, 0.0f, fields.at("speedPlayerMax"), "the speed cap");
    return speed;
}

// Only the duration has a lower limit here, and zero is allowed. Its value at the highest
// purchasable level is tested later in checkRacerAtLevels.
CoreConfig::TurboData readTurbo(const Json& value, const std::string& place) {
    const Fields fields(value, place, {"turboSpeedInc", "turboDuration", "upgrade"}, wording);
    CoreConfig::TurboData turbo;
    fields.optional("turboSpeedInc", turbo.turboSpeedInc, readFloat);
    fields.optional("turboDuration", turbo.turboDuration, readFloat);
    fields.require("upgrade", turbo.upgrade, readUpgrade);
    atLeast(turbo.turboDuration, 0.0f, fields.at("turboDuration"), "a duration");
    return turbo;
}

// Follows the same rules as readTurbo, with its own key names, so a turbo key inside a combo
// record is not among the accepted ones.
CoreConfig::ComboData readCombo(const Json& value, const std::string& place) {
    const Fields fields(value, place, {"comboSpeedInc", "comboDuration", "upgrade"}, wording);
    CoreConfig::ComboData combo;
    fields.optional("comboSpeedInc", combo.comboSpeedInc, readFloat);
    fields.optional("comboDuration", combo.comboDuration, readFloat);
    fields.require("upgrade", combo.upgrade, readUpgrade);
    atLeast(combo.comboDuration, 0.0f, fields.at("comboDuration"), "a duration");
    return combo;
}

// The speed change is stored with its sign: -10 slows the racer, 0 leaves the speed alone and 10
// is refused. Code that applies a hit must therefore add this value, not subtract it.
CoreConfig::HitData readHit(const Json& value, const std::string& place) {
    const Fields fields(value, place, {"hitSpeedDec", "hitDuration", "upgrade"}, wording);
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

// The views point into the strings of ids, so both are static and ids is declared first: it is
// then built before the views and destroyed after them. The list is taken once, on the first call.
const std::vector<std::string_view>& modelIds() {
    static const std::vector<std::string> ids = ModelLibrary::ids();
    static const std::vector<std::string_view> views(ids.begin(), ids.end());
    return views;
}

// Holds one entry of the file's roster until readScene splits it into the two parallel lists,
// config.players and scene.racers.
struct Racer {
    CoreConfig::PlayerData data;
    RacerLook look;
};

// Reads one roster entry. The four ability records are required, while the positions may be left
// out. Uniqueness of the name is not tested here, because that needs the other racers.
Racer readRacer(const Json& value, const std::string& place) {
    const Fields fields(value, place,
                        {"name", "model", "about", "iniSelectionPositionLand", "iniSelectionPositionAir",
                         "iniGameplayPosition", "speed", "turbo", "combo", "hit"},
                        wording);
    Racer racer;
    fields.require("name", racer.look.name, readText);
    if (racer.look.name.empty()) refuse(fields.at("name"), "a racer needs a name");
    fields.require("model", racer.look.model, readText);
    if (racer.look.model.empty()) refuse(fields.at("model"), "a racer needs a model id");
    // Checking the id against the library turns a misspelled model into a refusal at load time,
    // with a near match offered, instead of a racer whose model cannot be built later.
    if (!ModelLibrary::has(racer.look.model))
        refuse(fields.at("model"),
               "unknown model \"" + racer.look.model + "\"" + json::suggestion(racer.look.model, modelIds()));
    // The note is read only so that a value that is not text is refused; its content is then
    // dropped.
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

// Serves turbo, combo and hit alike. The steps may be negative, since what matters is the value
// they lead to; checkRacerAtLevels judges that for each racer.
CoreConfig::UpgradeGlobalConfig readGlobalUpgrade(const Json& value, const std::string& place) {
    const Fields fields(value, place, {"levelDeltaSpeed", "levelDeltaDuration"}, wording);
    CoreConfig::UpgradeGlobalConfig upgrade;
    fields.optional("levelDeltaSpeed", upgrade.levelDeltaSpeed, readFloat);
    fields.optional("levelDeltaDuration", upgrade.levelDeltaDuration, readFloat);
    return upgrade;
}

// Speed has a step for its cap where the other abilities have one for their duration, so it needs
// its own key list and record type.
CoreConfig::UpgradeSpeedGlobalConfig readSpeedUpgrade(const Json& value, const std::string& place) {
    const Fields fields(value, place, {"levelDeltaSpeed", "levelDeltaSpeedMax"}, wording);
    CoreConfig::UpgradeSpeedGlobalConfig upgrade;
    fields.optional("levelDeltaSpeed", upgrade.levelDeltaSpeed, readFloat);
    fields.optional("levelDeltaSpeedMax", upgrade.levelDeltaSpeedMax, readFloat);
    return upgrade;
}

// Rules that join a racer's record with the global upgrade records and the variant: checked at
// no bought level and at the highest purchasable one (every value is linear in the level).
void checkRacerAtLevels(const CoreConfig& config, const CoreConfig::PlayerData& racer,
                        const std::string& place) {
    // The gap between normal speed and cap is also linear in the level, so if it has the right
    // sign at both ends it has it at each level between. The level the file gives as bought is
    // replaced here, not tested.
    for (const int bought : {0, racer.speed.upgrade.upgradeableLevels}) {
        // Works on a copy, because the upgrade functions take the bought level from the record and
        // the racer's own level must stay as read.
        CoreConfig::SpeedData speed = racer.speed;
        speed.upgrade.upgradedLevels = bought;
        const float normal = speed.SpeedPlayerUpgraded(config);
        const float cap = speed.SpeedPlayerMaxUpgraded(config);
        // Equal values pass. A normal speed of 50 rising by 4 a level under a fixed cap of 60 is
        // fine at level 0, but at 3 purchasable levels it reaches 62 and is refused.
        if (normal > cap) {
            refuse(place + ".speed", "at " + std::to_string(bought) + " bought levels the normal speed " +
                                         number(normal) + " is above the speed cap " + number(cap));
        }
    }
    // Tests only the top level, because the readers have already refused a negative base duration
    // and a straight line can then go below zero only towards that end. A base of 5 with a step of
    // -1 and 6 purchasable levels gives -1 and is refused.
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
    // The base is 0 or below after readHit, so only a positive step can push it over. From -10, a
    // step of 2 over 6 levels ends at 2 and is refused; over 5 levels it ends at 0, which passes.
    const float topHit = racer.hit.hitSpeedDec + config.hitUpgrade.levelDeltaSpeed *
                                                     static_cast<float>(racer.hit.upgrade.upgradeableLevels);
    if (topHit > 0.0f) {
        refuse(place + ".hit.hitSpeedDec", "at " + std::to_string(racer.hit.upgrade.upgradeableLevels) +
                                               " bought levels a hit would speed the racer up (" +
                                               number(topHit) + ")");
    }
}

// Reads the whole document in an order the checks depend on: the variant first, then the roster,
// the checkpoint lists, the global upgrades and the tuning values, and last the rules that join
// them. The first refusal ends the reading. A new key must be added to the list below as well as
// read further down.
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
                         "distSlipsteam_GameDirectionBW"},
                        wording);
    SceneData scene;
    // A reference into the scene, so everything read below lands directly in the value that is
    // returned.
    CoreConfig& config = scene.config;

    std::string about;
    fields.optional("about", about, readText);

    // The variant is read before the checkpoint lists, because gameShots decides which of them is
    // mandatory. None of these keys may be left out.
    fields.require("gameDirection", config.gameDirection, readEnum<GameDirection>);
    fields.require("gameStaticType", config.gameStaticType, readEnum<GameStaticType>);
    fields.require("gameShots", config.gameShots, readEnum<GameShots>);
    fields.require("gameRamps", config.gameRamps, readEnum<GameRamps>);
    fields.require("gameEnvironment", config.gameEnvironment, readEnum<GameEnvironment>);
    fields.require("gameDaytime", config.gameDaytime, readEnum<GameDaytime>);
    fields.require("playersCategory", config.playersCategory, readEnum<GameCategory>);
    fields.require("playersAnimation", config.playersAnimation, readEnum<GameAnimation>);

    // Fetched as raw JSON rather than through a reader, since the entries fill two lists. The type
    // is checked before emptiness and size, which only make sense for a list.
    const Json& roster = fields.required("players");
    if (!roster.is_array())
        refuse(fields.at("players"), "expected a list of racers, found " + describe(roster));
    if (roster.empty())
        refuse(fields.at("players"), "the roster is empty; the game needs at least one racer");
    json::requireAtMost(roster, fields.at("players"), maxRacers);
    // Names are compared exactly, so "Comet" and "comet" count as different racers.
    std::set<std::string> names;
    for (size_t i = 0; i < roster.size(); ++i) {
        const std::string place = json::element("players", i);
        Racer racer = readRacer(roster[i], place);
        // insert reports false in second when the name is already present. The set keeps its own
        // copy, so moving the look away below does not disturb later comparisons.
        if (!names.insert(racer.look.name).second) {
            refuse(place + ".name", "the name \"" + racer.look.name + "\" is used by an earlier racer");
        }
        // Both lists grow in the same pass, which keeps index i in config.players and scene.racers
        // on the same racer. Skipping or reordering one of them would pair racers with the wrong
        // models.
        config.players.push_back(racer.data);
        scene.racers.push_back(std::move(racer.look));
    }

    // Both lists are read whenever they are given, so a bad time is refused even in the list the
    // current variant does not use. The returned flags record whether each key was there.
    const bool hasShotsOn =
        fields.optional("checkpointTimes_ShotsOn", config.checkpointTimes_ShotsOn, readTimes);
    const bool hasShotsOff =
        fields.optional("checkpointTimes_ShotsOff", config.checkpointTimes_ShotsOff, readTimes);
    const bool shotsOn = config.gameShots == GameShots::On;
    const std::string selected = shotsOn ? "checkpointTimes_ShotsOn" : "checkpointTimes_ShotsOff";
    // Only the list selected by gameShots is required. With shots off, a file may leave out
    // checkpointTimes_ShotsOn altogether.
    if (!(shotsOn ? hasShotsOn : hasShotsOff)) {
        refuse(fields.shown(), "missing required key \"" + selected + "\" (gameShots is " +
                                   std::string(nameOf(config.gameShots)) + ")");
    }
    // Comes after the check for a missing key so that an absent list and an empty one get
    // different messages.
    if (config.checkpointTimes().empty()) {
        refuse(fields.at(selected), "the list is empty, but gameShots " +
                                        std::string(nameOf(config.gameShots)) +
                                        " races on it; give at least one checkpoint time");
    }

    // These four records are required, and checkRacerAtLevels needs them filled before it runs at
    // the end.
    fields.require("speedUpgrade", config.speedUpgrade, readSpeedUpgrade);
    fields.require("turboUpgrade", config.turboUpgrade, readGlobalUpgrade);
    fields.require("comboUpgrade", config.comboUpgrade, readGlobalUpgrade);
    fields.require("hitUpgrade", config.hitUpgrade, readGlobalUpgrade);

    // Accelerations are accepted with either sign; no range is applied to them here.
    fields.optional("accelPlayerFw", config.accelPlayerFw, readFloat);
    fields.optional("accelPlayerBw", config.accelPlayerBw, readFloat);
    fields.optional("accelOpponentFw_GameDirectionFW", config.accelOpponentFw_GameDirectionFW, readFloat);
    fields.optional("accelOpponentBw_GameDirectionFW", config.accelOpponentBw_GameDirectionFW, readFloat);
    fields.optional("accelOpponentFw_GameDirectionBW", config.accelOpponentFw_GameDirectionBW, readFloat);
    fields.optional("accelOpponentBw_GameDirectionBW", config.accelOpponentBw_GameDirectionBW, readFloat);

    // Reads an optional key and then checks the target, whether or not the file set it. The key
    // also supplies the place in the refusal, so key and target must belong together.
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
    // Zero is refused here, unlike for the durations and bonuses around it, which may be 0.
    atLeast(config.turbosToEnable, 1, fields.at("turbosToEnable"), "the turbo items needed");
    nonNegative("immuneDuration", config.immuneDuration, "a duration");
    fields.optional("themeIni", config.themeIni, readEnum<ThemeId>);
    nonNegative("themeChangeTimeMin", config.themeChangeTimeMin, "a duration");
    nonNegative("themeChangeTimeMax", config.themeChangeTimeMax, "a duration");
    // Runs after both bounds are read, so a file that gives just one of them is still compared
    // with the other's existing value. Equal bounds are allowed and leave a single possible time.
    if (config.themeChangeTimeMin > config.themeChangeTimeMax) {
        refuse(fields.at("themeChangeTimeMin"),
               "the earliest theme change " + number(config.themeChangeTimeMin) + " is after the latest " +
                   number(config.themeChangeTimeMax));
    }
    fields.optional("metersFactor", config.metersFactor, readFloat);
    // The factor must be strictly above zero, while the bonuses that follow may be zero.
    json::requireAbove(config.metersFactor, 0.0f, fields.at("metersFactor"));
    nonNegative("addMetersTurbo", config.addMetersTurbo, "a bonus");
    nonNegative("addMetersExplosion", config.addMetersExplosion, "a bonus");
    nonNegative("addMetersCombo", config.addMetersCombo, "a bonus");
    nonNegative("addTimeSaveMe", config.addTimeSaveMe, "a duration");
    nonNegative("addTimeCombos", config.addTimeCombos, "a duration");
    fields.optional("numCombosAddTime", config.numCombosAddTime, readInt);
    // A step of 1 is the smallest accepted, so the combo count can be measured against it without
    // a zero step.
    atLeast(config.numCombosAddTime, 1, fields.at("numCombosAddTime"), "the combo step that adds time");
    fields.optional("maxCombos", config.maxCombos, readInt);
    atLeast(config.maxCombos, 1, fields.at("maxCombos"), "the highest combo");
    nonNegative("distSlipsteam_GameDirectionFW", config.distSlipsteam_GameDirectionFW, "a distance");
    nonNegative("distSlipsteam_GameDirectionBW", config.distSlipsteam_GameDirectionBW, "a distance");

    // Left until the end because it combines each racer with the variant and the global steps. The
    // index gives the same place text as during reading, so a refusal points at the right roster
    // entry.
    for (size_t i = 0; i < config.players.size(); ++i) {
        checkRacerAtLevels(config, config.players[i], json::element("players", i));
    }
    return scene;
}

}  // namespace

// The scene is assigned only once readScene has returned, so a refusal thrown midway leaves no
// partly filled data in the result.
SceneDataLoader::Result SceneDataLoader::parse(std::string_view text, const std::string& fileName) {
    return json::parseResult<Result>(
        text, fileName, json::DuplicatePlace::Path,
        [](const Json& document, Result& result) { result.data = readScene(document); });
}

// Passes parse on as the step that handles the text, so a file and a string go through the same
// checks.
SceneDataLoader::Result SceneDataLoader::loadFile(const std::filesystem::path& file) {
    return json::loadResult<Result>(file, &SceneDataLoader::parse);
}

// The return value is the error, so an empty optional means success and a filled one means
// failure. On failure neither config nor racers is touched, and the caller keeps what it had.
std::optional<std::string> SceneDataLoader::loadInto(const std::filesystem::path& file, CoreConfig& config,
                                                     std::vector<RacerLook>& racers) {
    Result result = loadFile(file);
    if (!result.ok()) {
        engine::log().error("Scene data refused: {}", result.error);
        return result.error;
    }
    // Both outputs are replaced together, as their entries match by index; updating one alone
    // would break that pairing. The result is local, so the looks can be moved out of it.
    config = result.data->config;
    racers = std::move(result.data->racers);
    return std::nullopt;
}

}  // namespace content

// Reads a scene data file (data/scene.json or a variant in data/variants/) into a CoreConfig and
// the racers' looks, refusing anything the game could not race on with one message naming the place.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/SceneData.h"

namespace content {

// The scene data format. One JSON object whose keys are the CoreConfig field names:
//
//   about                      text, optional: what this build variant is; not read by the game
//   gameDirection ... playersAnimation
//                              the eight variant settings, required, written by name
//                              ("gameDirection": "Backward", "gameShots": "On", ...)
//   players                    required, at least one racer; the list index is the racer index
//                              used by saved progress, so appending keeps saved upgrades in place
//     name, model              texts, required; names unique in the roster
//     about                    text, optional: the racer's role in the roster; not read by the game
//     iniSelectionPositionLand, iniSelectionPositionAir, iniGameplayPosition
//                              [x, y, z], optional
//     speed, turbo, combo, hit objects of the SpeedData / TurboData / ComboData / HitData fields,
//                              required; each holds a required "upgrade" object with startLevel,
//                              upgradeableLevels, totalLevels and upgradedLevels (the last one is
//                              replaced by saved progress when the configuration registers)
//   checkpointTimes_ShotsOn, checkpointTimes_ShotsOff
//                              lists of seconds; the one the gameShots setting selects is required
//                              and not empty, the other may be left out
//   speedUpgrade, turboUpgrade, comboUpgrade, hitUpgrade
//                              the global per-level increments, required (their fields optional)
//   accelPlayerFw ... distSlipsteam_GameDirectionBW
//                              the global tuning, each optional
//
// An optional key left out takes the CoreConfig construction default. Numbers may be written with
// or without a fraction, except the integer fields (levels, turbosToEnable, numCombosAddTime,
// maxCombos), which take whole numbers only. A variant file is a complete file of the same format.
//
// Refused, with "<file>: <place>: <what is wrong>", the place a path such as
// players[2].speed.speedPlayerMax:
// - text that is not JSON, a key given twice in one object, an unknown key (typos are caught with
//   a suggestion), a value of the wrong type, an unknown enumeration name, a missing required key;
// - an empty roster, a racer without name or model or with a name used before, an empty
//   checkpoint list for this build's shots setting, a checkpoint time that is not above 0;
// - turbosToEnable, numCombosAddTime or maxCombos below 1, metersFactor not above 0, a negative
//   duration, distance, bonus or traffic speed, themeChangeTimeMin above themeChangeTimeMax;
// - a negative racer speed, a normal speed (the one this variant uses) above the speed cap at no
//   or at the highest purchasable level, a turbo, combo or hit duration that is negative at any
//   level, a hit speed change above 0 at any level;
// - startLevel below 0 or above totalLevels, totalLevels below 1, upgradeableLevels below 0,
//   upgradedLevels outside 0..upgradeableLevels.
class SceneDataLoader {
public:
    struct Result {
        std::optional<SceneData> data;  // set on success
        std::string error;              // the one refusal message on failure

        bool ok() const { return data.has_value(); }
    };

    SceneDataLoader() = delete;

    // Reads and checks a file; the file's path as given names it in messages.
    static Result loadFile(const std::filesystem::path& file);

    // Checks text already read; `fileName` names it in messages.
    static Result parse(std::string_view text, const std::string& fileName);

    // The app's entry: loads `file` into `config` and `racers` and returns nothing, or logs the
    // refusal once and returns it, leaving both untouched. `config` keeps its registration.
    static std::optional<std::string> loadInto(const std::filesystem::path& file, CoreConfig& config,
                                               std::vector<RacerLook>& racers);
};

}  // namespace content

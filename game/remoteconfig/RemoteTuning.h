// The seven readers of the remote documents: each maps the sheets of one document onto the tuning
// (CoreConfig, the race camera, the spawn schedule, the traffic lane changes). Values are checked
// as the data files' loaders check theirs, so a document can never set what the game would refuse:
// a value out of range is logged with its document, sheet and column and the old value stays.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

#include "game/track/SpawnObj.h"

class CoreConfig;
class CameraFollow;

namespace RemoteTuning {

using Sheets = nlohmann::ordered_json;

// The five lane-change values of the opponent document, in the order InitializeOpponent takes them.
struct OpponentLaneChanges {
    float timeMin = 0.0f;
    float timeMax = 0.0f;
    int odds = 0;
    float distMin = 0.0f;
    float distMax = 0.0f;
};

// Each reader stops at a column that is missing or holds no number of its type (what it wrote
// before stays); the list and event readers give nothing then.
void readRacers(const Sheets& sheets, CoreConfig& config);
void readUpgrades(const Sheets& sheets, CoreConfig& config);
void readCheckpoints(const Sheets& sheets, CoreConfig& config);
void readGeneralConfig(const Sheets& sheets, CoreConfig& config);
// The new schedule, or nothing when the document cannot be read or the schedule would not race
// (a bad value, no checkpoint, opponent or turbo entry, a ramp without its coins).
std::optional<std::vector<SpawnObj>> readSpawn(const Sheets& sheets);
void readCamera(const Sheets& sheets, CameraFollow& camera);
std::optional<OpponentLaneChanges> readOpponent(const Sheets& sheets);

}  // namespace RemoteTuning

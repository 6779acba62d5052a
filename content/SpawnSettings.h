// Reads the spawner's scene data (data/spawn.json): the default spawn schedule and the coin
// patterns, refusing anything the spawner could not run on with one message naming the place.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/track/SpawnObj.h"
#include "game/track/SpawnPattern.h"

class SpawnManager;

namespace content {

// The format. One JSON object:
//
//   about                  text, optional; not read by the game
//   spawnDist              number, optional (100): how far ahead of the player objects are placed
//   checkpointEndOffset    number, optional (10), 0 or more
//   spawnList              required list of entries, in tie-breaking order:
//     type                 "Turbo", "Checkpoint", "Opponent", "Coin", "Opponent_Slow", "Ramp", "RampCoin"
//     priority             whole number, 0 or more
//     ignore               boolean, optional (false)
//     about                text, optional
//     startDistMin_F, startDistMax_F, endDistMin_F, endDistMax_F, distDelta_F
//     startDistMin_BS, startDistMax_BS, endDistMin_BS, endDistMax_BS, distDelta_BS
//                          numbers, required: spacing in world units, forward and backward/static
//   patternList            list of coin patterns, required when a Coin entry can be placed:
//     name                 text, unique; oddsPerCent number 0..100; elements: list, not empty, of
//                          { "pos": number, "laneId": "Left" | "MiddleLeft" | "Middle" | "MiddleRight" |
//                          "Right" }
//
// Refused, with "<file>: <place>: <what is wrong>": not JSON, a key twice in one object, an unknown or
// missing key, a wrong type, an unknown name; a negative priority; a min above its max; a step that
// moves away from its end range (a negative distDelta with an end bound above the start bound, or the
// reverse); pattern odds adding up to more than 100; a Ramp entry without a RampCoin entry; a Coin
// entry without patterns; no Checkpoint entry; no Opponent or no Turbo entry (the tutorial lays them).
class SpawnSettings {
public:
    struct Data {
        std::vector<SpawnObj> spawnList;
        std::vector<SpawnPattern> patternList;
        float spawnDist = 100.0f;
        float checkpointEndOffset = 10.0f;
    };
    struct Result {
        std::optional<Data> data;  // set on success
        std::string error;         // the one refusal message on failure

        bool ok() const { return data.has_value(); }
    };

    SpawnSettings() = delete;

    static Result loadFile(const std::filesystem::path& file);
    static Result parse(std::string_view text, const std::string& fileName);
    // Hands the data to the spawner (schedule, patterns, distances).
    static void apply(const Data& data, SpawnManager& spawner);
    // The app's entry: loads the file into the spawner, or logs the refusal once, returns it and
    // leaves the spawner untouched.
    static std::optional<std::string> loadInto(const std::filesystem::path& file, SpawnManager& spawner);
};

}  // namespace content

// What a headless run is asked to do, and the readers of the numbers the command line gives it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>

namespace frontend {

struct HeadlessOptions {
    int races = 1;
    uint64_t seed = 1;
    std::filesystem::path sceneFile;  // the variant's scene data
    int continues = 0;                // continues (save-me) taken per race before giving up
    bool json = false;                // one JSON line per race on standard output
    std::filesystem::path dataDir;    // saved progress; empty: a fresh temporary folder
    std::filesystem::path traceFile;  // event trace; empty: none
    bool spend = false;               // buy what the coins allow before each race, through the shop's widgets
    bool idle = false;                // nobody steers: past the tutorial prompts the racer keeps its lane
    std::filesystem::path recordFile;  // the run's recording is written here; empty: none
    std::filesystem::path replayFile;  // plays this recording instead of the bot; empty: none
    // Balance runs: every race with this racer, all four upgrades at this many bought levels.
    int fixedRacer = -1;    // -1: the racers in turn
    int upgradeLevel = -1;  // -1: as saved
    bool tally = false;     // the JSON line also counts the race's hits and slipstreams
};

// The bounds of the numbers a flag takes.
inline constexpr uint64_t mostRaces = 1000000;
inline constexpr uint64_t mostContinues = 1000;
inline constexpr uint64_t mostFrames = 10000000;      // of a window run with the bot (about 46 hours)
inline constexpr uint64_t largestWindowSide = 16384;  // screen points

// A whole number written in decimal digits only (no sign, no spaces, no exponent) from `lowest` to
// `highest`, or the plain reason it is not: "expected a whole number from 1 to 1000000, found
// \"abc\"". A seed takes the whole unsigned 64-bit range and nothing past it.
std::variant<uint64_t, std::string> readWholeNumber(std::string_view text, uint64_t lowest, uint64_t highest);

}  // namespace frontend

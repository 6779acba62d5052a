// The balance report for designers: N bot races for every racer at upgrade levels 0, mid and max,
// each on a fresh save without the tutorial, played by child processes of this program (one at a
// time per core, so all cores work), then report.md and one PNG plot per measure in the output
// folder. The seeds of all runs derive from one seed, so two reports of one build agree.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace frontend {

struct BalanceOptions {
    int races = 10;                    // races per racer and level
    uint64_t seed = 1;                 // all seeds derive from it
    std::filesystem::path sceneFile;   // the variant
    std::filesystem::path outDir;      // report.md and the plots
    std::filesystem::path executable;  // this program, run headless for each racer and level
    int workers = 0;                   // child processes at once; 0: one per core
};

// One race as the child's JSON line tells it.
struct BalanceRace {
    double score = 0, raceTime = 0;
    int checkpoints = 0, coins = 0, hits = 0, slipstreams = 0;
};

// The seed of the runs of one racer at one level (0, 1, 2 for level 0, mid, max).
uint64_t balanceSeed(uint64_t seed, int racer, int levelIndex);
// The race of a child's JSON line; false when the line is not one.
bool readBalanceRace(const std::string& line, BalanceRace& race);

// Exit code: 0 with the report written; 1 when the data is refused, a run fails or a file cannot
// be written (each said in one log line).
int runBalanceReport(const BalanceOptions& options);

}  // namespace frontend

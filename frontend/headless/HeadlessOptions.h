// What a headless run is asked to do.
#pragma once

#include <cstdint>
#include <filesystem>

namespace frontend {

struct HeadlessOptions {
    int races = 1;
    uint64_t seed = 1;
    std::filesystem::path sceneFile;  // the variant's scene data
    int continues = 0;                // continues (save-me) taken per race before giving up
    bool json = false;                // one JSON line per race on standard output
    std::filesystem::path dataDir;    // saved progress; empty: a fresh temporary folder
    std::filesystem::path traceFile;  // event trace; empty: none
    bool idle = false;                // nobody at the wheel: the racer keeps its lane all race
};

}  // namespace frontend

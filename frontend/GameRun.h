// The game in the window: the race scene with its camera, overlay, dialogs and sound, raced by a
// person (arrow keys, A/D, clicks or touches) or, for the window checks and the frame-time
// benchmark, by the bot on a stepped clock.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "frontend/WindowedRun.h"

namespace frontend {

struct GameOptions {
    std::filesystem::path sceneFile;    // the build variant's scene data
    int frames = 0;                     // bot run of N frames (0: a person plays until the window closes)
    std::optional<ScriptMoment> endAt;  // a bot run ends here when this comes before `frames` run out
    std::string screenshot;             // PNG of the run's last frame
    int benchFrames = 0;                // bot run; the frame-time summary is printed as the last line
    std::optional<uint64_t> seed;       // unset: the clock seeds a person's races; bot runs use 1
    std::filesystem::path dataDir;    // saved progress; empty: the player's own, or a fresh one for bot runs
    std::filesystem::path traceFile;  // event trace; empty: none
    int width = 1280;                 // window size in screen points
    int height = 720;
    bool fullscreen = false;
    bool placementGiven = false;
    bool gles = false;  // an OpenGL ES 3.0 context (the phones' renderer) instead of desktop OpenGL  //
                        // --size or --fullscreen: the remembered window place is not used
    float scoreSeconds = 3.0f;  // how long the result stays before the selection screen returns
    bool spend = false;         // bot runs: buy what the coins allow before each race
    bool tuning = false;        // the tuning buttons and level read-outs are shown
    // Bot runs: clicks made through SDL at given frames (the screens are then left to them; the
    // bot only drives the race) and screenshots after given frames.
    std::vector<ScriptedPress> presses;
    std::vector<ScriptedShot> shots;
    std::vector<ScriptedKey> keys;     // arrow keys through SDL at given frames; they race instead of the bot
    std::vector<ScriptedPad> pads;     // a virtual pad's inputs at given frames; it plays instead of the bot
    std::filesystem::path recordFile;  // the session's recording is written here at the end; empty: none
    std::filesystem::path replayFile;  // plays this recording back; empty: a person (or the bot) plays
    // A JSON line of the laid-out panels each time the screens settle (see LayoutReport); empty: none.
    std::filesystem::path layoutReport;
    // Starts as a person's game on a fresh data folder, stops once the selection screen takes input
    // and prints the StartupReport as the last line.
    bool startupReport = false;
};

// Exit code: 0 on success; 1 without a display or OpenGL 3.3 (one clear message), when the scene
// data is refused, when a replay is refused (another version or other data), or when the
// screenshot, the trace or the recording cannot be written. F9 saves the game's recording so far
// as "replay-<frame>.jsonl" in the data folder: the last race and the one in progress, with all
// that led to them (a race depends on the progress and the random draws before it).
int runGame(const GameOptions& options);

// The one line shown when the window cannot open.
inline constexpr const char* noWindowMessage = "Cannot open the game window: {}";

}  // namespace frontend

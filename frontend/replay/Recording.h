// A recorded run of the game: what it started from (version, data digest, seed, scene, saved
// progress, how the race flow was set up) and everything it received frame by frame (the clock,
// raw touches and keys, the app's pause and focus, screen sizes, dialog answers), with the results
// of the races it played. Kept as JSON lines, one record a line, so a player can attach it to a
// bug report and a replay gives the same race.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "engine/input/Input.h"
#include "engine/storage/KeyValueStore.h"

namespace frontend {

// How the run's race flow was set up, so a replay builds the same one.
struct RunSetup {
    int continues = 0;              // continues taken per race
    bool autoPlay = true;           // the director presses through the screens (race n: racer n % roster)
    bool spend = false;             // ... and buys what the coins allow before each race
    bool bot = true;                // the bot steered the race (a replay keeps its object, idle)
    float scoreDelay = 0.0f;        // seconds the score moment lasts
    bool autoAnswerDialogs = true;  // dialogs close with their second button (runs without a player)
    bool pauseKey = false;          // the P key holds the race (the window's game)
    // The window's race overlay and dialogs (a dialog waiting for its answer stops the game clock),
    // built by a headless replay of a window's recording too.
    bool windowHud = false;
};

// Something the loop around the scene did between two frames.
struct AppEvent {
    enum class Kind { Pause, Focus, Screen, Dialog };
    int frame = 0;  // the frame it came before
    Kind kind = Kind::Pause;
    int a = 0;  // pause/focus: 1 on, 0 off; screen: width; dialog: index among the pending ones
    int b = 0;  // screen: height; dialog: the engine::DialogButton as a number
};

struct RecordedInput {
    int frame = 0;  // the input step (frame) that takes it
    engine::RawInput event;
};

struct Recording {
    std::string version;
    std::string dataDigest;
    uint64_t seed = 1;
    std::string sceneFile;  // relative to the resource folder when inside it
    int screenWidth = 1280, screenHeight = 720;
    std::map<std::string, engine::KeyValueStore::Value> progress;  // saved progress at the start
    RunSetup setup;
    std::vector<double> clock;  // every read of the scene's clock: the start, then one per frame
    std::vector<RecordedInput> inputs;
    std::vector<AppEvent> appEvents;
    std::vector<std::string> races;  // each finished race's JSON line

    int frames() const { return clock.empty() ? 0 : static_cast<int>(clock.size()) - 1; }

    // False and one log line when the file cannot be written.
    bool save(const std::filesystem::path& file) const;
    // Whether `file` can be written, tried before a run so that it does not play for nothing;
    // false and one log line otherwise.
    static bool canWrite(const std::filesystem::path& file);
    // The recording, or the plain reason the file is not one ("line 3: ...").
    static std::variant<Recording, std::string> load(const std::filesystem::path& file);
};

// Recordings are bigger than data files: a long session is many frames.
inline constexpr std::uintmax_t mostRecordingBytes = 256ull << 20;

}  // namespace frontend

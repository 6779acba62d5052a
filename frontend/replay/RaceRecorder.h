// Writes a run down as it plays: the raw touches and keys the backends give the engine (a person's
// keys, clicks and touches, the bot's taps, and so every press of a UI button, which the UI reads
// from those touches), the app's pause, focus and screen size, the dialog answers and each race's
// result. The scene's clock goes through clock() so that every frame's time is kept too.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/Time.h"
#include "frontend/replay/Recording.h"
#include "frontend/replay/ReplayClocks.h"

namespace engine {
class DesktopNativeServices;
class KeyValueStore;
}  // namespace engine

namespace frontend {

class RaceRecorder {
public:
    // `source` is the clock the run would use; the header's version, digest and scene are filled
    // in from the resource folder and `sceneFile`.
    RaceRecorder(const engine::Clock& source, uint64_t seed, const std::filesystem::path& sceneFile,
                 const RunSetup& setup);
    ~RaceRecorder();
    RaceRecorder(const RaceRecorder&) = delete;
    RaceRecorder& operator=(const RaceRecorder&) = delete;

    const engine::Clock& clock() const { return recordingClock; }
    // Keeps the saved progress the run starts from (call before the scene is built).
    void keepProgress(const engine::KeyValueStore& store);
    // Listens to the engine's input and to the dialogs' answers until destroyed.
    void listen(engine::DesktopNativeServices& services);
    // Stops listening to the dialogs' answers; call it before the services go.
    void stopListening();

    void appPaused(bool paused) { appEvent(AppEvent::Kind::Pause, paused ? 1 : 0, 0); }
    void appFocused(bool focused) { appEvent(AppEvent::Kind::Focus, focused ? 1 : 0, 0); }
    void screenSize(int width, int height);
    void raceFinished(const std::string& jsonLine) { made.races.push_back(jsonLine); }

    const Recording& recording() const { return made; }

private:
    void appEvent(AppEvent::Kind kind, int a, int b);

    Recording made;
    RecordingClock recordingClock;
    engine::DesktopNativeServices* services = nullptr;
};

// The recorder of a run, when it has one, listening to the session's services for as long as this
// lives. Made after the session, it goes first and lets go of the services before they go.
class RecorderListening {
public:
    RecorderListening(std::optional<RaceRecorder>& recorder, engine::DesktopNativeServices& services)
        : recorder(recorder) {
        if (recorder) recorder->listen(services);
    }
    ~RecorderListening() {
        if (recorder) recorder->stopListening();
    }
    RecorderListening(const RecorderListening&) = delete;
    RecorderListening& operator=(const RecorderListening&) = delete;

private:
    std::optional<RaceRecorder>& recorder;
};

// Checks that a recording can be replayed by this build: the same version and the same data
// (digest of the resource folder and the recorded scene). The refusal, in one plain line, or empty.
std::string replayRefusal(const Recording& recording);
// The recording in `file` when this build can replay it; otherwise none, after the log line
// "Cannot replay <file>: <why>".
std::optional<Recording> loadReplay(const std::filesystem::path& file);
// The recording's scene file, as this build finds it.
std::filesystem::path recordedSceneFile(const Recording& recording);

}  // namespace frontend

// The frame loop of a scene in the window: events, one scene frame (the renderer draws in
// it), optional screenshot, swap, and a wait that keeps a person's game to its target frame
// rate. The window's background and focus changes reach the scene's pause and focus call-backs,
// and the scene (its sound too) stands still while the app is in the background. Also the fixed-count and
// benchmark modes used by checks, which run unthrottled.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "frontend/FrameTimer.h"

namespace engine {
class Scene;
class VirtualClock;
}  // namespace engine

namespace frontend {

class Window;

// When a scripted item happens: at a frame of the run, or (with `after` set) `frame` frames after
// the frame that raised the `occurrence`-th `after` event ("Pause#2+30": 30 frames after the
// second Pause), so that a script keeps its moments when the race before them changes.
struct ScriptMoment {
    int frame = 0;
    std::string after;  // an event name; empty: `frame` is the run's frame
    int occurrence = 1;
};
// A click the run makes by itself: pressed at the start of its frame, released two frames later.
struct ScriptedPress {
    ScriptMoment at;
    int x = 0, y = 0;  // window points from the top-left
};
// A key the run presses by itself at the start of its frame, released a frame later.
struct ScriptedKey {
    enum class Name { Left, Right, F9, Escape, N };
    ScriptMoment at;
    Name key = Name::Left;
};
// An input of the run's virtual pad (VirtualPad): set at the start of its frame, let go two frames later.
struct ScriptedPad {
    enum class Input { A, B, Start, Up, Down, Left, Right, StickLeft, StickRight };
    ScriptMoment at;
    Input input = Input::A;
};
// A screenshot taken after its frame.
struct ScriptedShot {
    ScriptMoment at;
    std::string file;
};

struct RunOptions {
    int frames = 0;  // stop after this many frames; 0: run until the window closes
    // Stop at the end of this moment's frame when it comes before `frames` run out (a shot's moment).
    std::optional<ScriptMoment> endAt;
    std::string screenshot;    // written after the run's last frame
    int benchFrames = 0;       // measure this many frames (after a short warm-up) and stop
    bool escapeQuits = false;  // the Escape key closes the window (the demo does this)
    engine::VirtualClock* steppedClock = nullptr;  // advanced by 1/60 s per frame when set
    std::filesystem::path screenshotFolder;        // where F12 saves; empty: the working folder
    std::vector<ScriptedPress> presses;            // real SDL mouse events, queued at their frames
    std::vector<ScriptedShot> shots;
    std::vector<ScriptedKey> keys;       // real SDL key events, queued at their frames
    std::vector<ScriptedPad> pads;       // a virtual game controller's inputs at their frames
    std::function<void()> beforeFrame;   // right before each scene frame
    std::function<void()> afterFrame;    // right after it
    std::function<void()> afterPresent;  // right after the frame is on screen (the swap)
    // Told of the app's pause and focus changes after the scene is; a replay turns the window's
    // own changes off (`liveAppState` false) and gives the recorded ones instead.
    std::function<void(bool paused)> appPaused;
    std::function<void(bool focused)> appFocused;
    bool liveAppState = true;
};

struct RunResult {
    int exitCode = 0;
    std::optional<BenchReport> bench;  // set in benchmark mode
};

// Adds the input step and the forward renderer to the scene when it has none, then runs.
// F12 saves "screenshot-<frame>.png" in the screenshot folder.
RunResult runWindowed(engine::Scene& scene, Window& window, const RunOptions& options);

}  // namespace frontend

/*
 * Opens a window, builds the demo scene and hands both to runWindowed(), then prints the benchmark
 * result if there is one. Asking for a frame count or a benchmark makes the run scripted, which
 * switches both the clock and vsync. The clocks are declared outside the scene's block, so they
 * outlive the scene that refers to them.
 */
#include "frontend/DemoRun.h"

#include <fmt/format.h>

#include <memory>

#include "content/DemoScene.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSettings.h"
#include "frontend/Window.h"
#include "frontend/WindowedRun.h"

namespace frontend {

int runDemo(const DemoOptions& options) {
    WindowOptions windowOptions;
    windowOptions.title = "Slipstream render demo";
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    windowOptions.fullscreen = options.fullscreen;
    const bool scripted = options.frames > 0 || options.benchFrames > 0;
    // A scripted run does not wait for the display, so its frame times are not rounded up to the
    // refresh interval.
    windowOptions.vsync = !scripted;
    std::string error;
    auto window = Window::create(windowOptions, error);
    if (!window) {
        engine::log().error("Cannot open the game window: {}", error);
        return 1;
    }

    // Scripted runs move on a virtual clock, one sixtieth of a second per frame, so the same
    // frame count always shows the same picture.
    engine::VirtualClock steppedClock;
    engine::SystemClock wallClock;
    RunResult result;
    {
        engine::Input::reset();
        // The cast gives both branches a common base type, so the scene gets a reference to one of
        // the two clocks.
        engine::Scene scene(scripted ? static_cast<const engine::Clock&>(steppedClock) : wallClock);
        content::buildDemoScene(scene, options.night);
        RunOptions run;
        run.frames = options.frames;
        run.screenshot = options.screenshot;
        run.benchFrames = options.benchFrames;
        run.escapeQuits = true;
        run.steppedClock = scripted ? &steppedClock : nullptr;
        result = runWindowed(scene, *window, run);
    }
    // The scene has ended with its block by now, so the window outlives everything the scene owns.
    window.reset();
    if (result.bench) fmt::print("{}\n", FrameTimer::toJson(*result.bench));
    std::fflush(stdout);
    return result.exitCode;
}

}  // namespace frontend

/*
 * Runs one windowed game from start to exit code, as a person's game, a stepped run or a replay.
 * The options settle the kind of run first, and that decides the window settings, the data folder,
 * the seed, the clock and whether a recorder or a playback is attached. A session is then built on
 * that clock, and hooks for input, frames and app state are handed to the window loop, which runs
 * until the game ends. The order matters: the data folder and seed are set before the session
 * starts, and the session ends before the window is destroyed.
 */
#include "frontend/GameRun.h"

#include <fmt/format.h>

#include <cstdio>
#include <random>

#include "content/hud/DialogOverlay.h"
#include "content/hud/PauseOverlay.h"
#include "engine/app/AppPaths.h"
#include "engine/app/Application.h"
#include "engine/app/TemporaryFolder.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "frontend/GameSession.h"
#include "frontend/LayoutReport.h"
#include "frontend/RaceDirector.h"
#include "frontend/RenderPoses.h"
#include "frontend/StartupReport.h"
#include "frontend/Window.h"
#include "frontend/WindowPlacement.h"
#include "frontend/WindowedRun.h"
#include "frontend/headless/Bot.h"
#include "frontend/replay/RacePlayback.h"
#include "frontend/replay/RaceRecorder.h"
#include "game/trace/EventTrace.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITestButtons.h"

namespace frontend {
namespace {

// The cache moves along with the data folder, so a run with its own folder keeps both in one
// place.
void useDataDir(const std::filesystem::path& dir) {
    engine::AppPaths::setDataDir(dir);
    engine::AppPaths::setCacheDir(dir / "cache");
}

}  // namespace

// Returns 1 when a step of the setup fails or the requested recording cannot be saved, otherwise
// the exit code of the window loop.
int runGame(const GameOptions& options) {
    std::optional<Recording> replay;
    if (!options.replayFile.empty()) {
        replay = loadReplay(options.replayFile);
        if (!replay) return 1;
    }
    // The recording is written only after the game has ended, so an unusable path is refused here,
    // before anything is played.
    if (!options.recordFile.empty() && !Recording::canWrite(options.recordFile)) return 1;
    // Frame-counted runs move on a stepped clock; the bot drives them unless keys are scripted.
    const bool steppedRun = !replay && (options.frames > 0 || options.benchFrames > 0);
    // Scripted keys or pads take the bot's place. Scripted presses do not: they leave the bot on
    // and only switch off autoPlay below.
    const bool botRun = steppedRun && options.keys.empty() && options.pads.empty();
    WindowOptions windowOptions;
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    windowOptions.fullscreen = options.fullscreen;
    // A stepped run's game time does not come from the wall clock, so it need not wait for the
    // display.
    windowOptions.vsync = !steppedRun;
    windowOptions.gles = options.gles;
    // A person's window opens where it was closed; stepped runs and replays always open the same way.
    const bool remember = !steppedRun && !replay && !options.startupReport;
    // Worked out before the data folder is set below. The same path serves for loading here and
    // for saving after the run.
    const std::filesystem::path placementFolder =
        options.dataDir.empty() ? engine::AppPaths::dataDir() : options.dataDir;
    if (remember && !options.placementGiven)
        if (auto saved = WindowPlacement::load(placementFolder)) {
            // The saved size and fullscreen state replace those from the options, which is why a
            // placement given by the user skips this.
            windowOptions.width = saved->width;
            windowOptions.height = saved->height;
            windowOptions.fullscreen = saved->fullscreen;
            windowOptions.position = std::pair{saved->x, saved->y};
        }
    std::string error;
    auto window = Window::create(windowOptions, error);
    if (!window) {
        engine::log().error(fmt::runtime(noWindowMessage), error);
        return 1;
    }

    // Declared outside the session's block, so it outlives the session that keeps its progress
    // there.
    std::optional<engine::TemporaryFolder> temporary;  // saved progress of a bot run or a replay
    // A given data folder wins over the temporary one, even for a bot run or a replay. A person's
    // game without one stays in the default folder.
    if (!options.dataDir.empty()) {
        useDataDir(options.dataDir);
    } else if (steppedRun || replay || options.startupReport) {
        engine::TemporaryFolder::removeStale("slipstream-window");  // what killed bot runs left
        temporary.emplace("slipstream-window");
        if (temporary->path().empty()) {
            engine::log().error("Could not make a temporary folder for saved progress");
            return 1;
        }
        useDataDir(temporary->path());
    }
    // Every window game is seeded here, so that its recording can name the seed: a stepped run
    // always plays the same race for the same seed and frame count, a person's game gets a fresh one.
    uint64_t seed = options.seed.value_or(1);
    // A replay's own seed wins over one from the options. A fresh seed joins two draws, because
    // random_device yields an unsigned int, usually 32 bits, and the seed has 64.
    if (replay)
        seed = replay->seed;
    else if (!steppedRun && !options.seed)
        seed = (static_cast<uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}();
    engine::Random::seed(seed);
    engine::Input::reset();
    const std::filesystem::path sceneFile = replay ? recordedSceneFile(*replay) : options.sceneFile;

    // A person plays through the screens; the bot presses through them (racer i % roster for
    // race i). Until the score screen exists the result stays a moment, then the selection returns.
    RunSetup setup;
    // A scripted pad goes through the screens itself, as a player's would.
    setup.autoPlay = steppedRun && options.presses.empty() && options.pads.empty();
    setup.spend = options.spend;
    setup.scoreDelay = options.scoreSeconds;
    setup.autoAnswerDialogs = botRun;
    setup.pauseKey = true;
    setup.windowHud = true;
    setup.bot = botRun;
    // Replaces the whole setup made above, so options such as spend and scoreSeconds have no
    // effect on a replay.
    if (replay) setup = replay->setup;

    engine::VirtualClock steppedClock;
    engine::SystemClock wallClock;
    // The cast gives both branches the common base type, without which the conditional would not
    // compile. A replay gets the wall clock here but runs on the playback's clock instead.
    const engine::Clock& baseClock = steppedRun ? static_cast<const engine::Clock&>(steppedClock) : wallClock;
    std::optional<RaceRecorder> recorder;  // always on, so that F9 can save what led to a bug
    // Exactly one of recorder and playback is filled, which the session's clock choice below
    // relies on. Both are declared outside the block, so they outlive the session.
    std::optional<RacePlayback> playback;
    if (replay)
        playback.emplace(*replay);
    else
        recorder.emplace(baseClock, seed, sceneFile, setup);
    RunResult result;
    std::string startupLine;
    UITestButton::shown = options.tuning;
    {
        GameSession session(playback ? playback->clock() : recorder->clock());
        // Passed to the session's start so that a replay begins from the recorded progress, and a
        // recorder gets hold of the progress its game begins with.
        const auto beforeBuild = [&](engine::KeyValueStore& store) {
            if (playback) playback->restoreProgress(store);
            if (recorder) recorder->keepProgress(store);
        };
        if (auto refused = session.start({sceneFile, false}, beforeBuild)) {
            engine::log().error("{}", *refused);
            return 1;
        }
        // Declared after the session, so it is destroyed first, while the services it was given
        // still exist.
        const RecorderListening listening(recorder, session.services());
        if (!options.traceFile.empty() && !EventTrace::open(options.traceFile.string())) return 1;

        engine::Scene& scene = session.scene();
        scene.getOrAddSystem<engine::AudioSystem>().setBackend(engine::AudioBackend::openDefaultDevice());
        auto& poses = scene.addSystem<RenderPoses>(scene);
        if (engine::Camera* camera = engine::Camera::main()) poses.followSteps(camera->gameObject());

        auto& director = session.addRaceFlow(setup);
        director.onRaceFinished = [&recorder](const RaceReport& report) {
            if (recorder) recorder->raceFinished(report.toJson());
        };
        if (botRun) scene.createObject("Bot").addComponent<Bot>();

        content::PauseOverlay::build(scene);
        auto& dialogs = content::DialogOverlay::build(scene, session.services());
        Window& w = *window;
        // A replay answers its dialogs as recorded; the watcher's keys and clicks reach nothing.
        if (!playback)
            window->setInputFilter({[&dialogs](engine::Key key) { return dialogs.handleKey(key); },
                                    [&dialogs, &w](glm::vec2 at) {
                                        return dialogs.handlePress(at, w.drawableWidth(), w.drawableHeight());
                                    }});

        RunOptions run;
        // A replay lasts as many frames as its recording, whatever the options ask for.
        run.frames = replay ? replay->frames() : options.frames;
        run.endAt = options.endAt;
        run.screenshot = options.screenshot;
        run.benchFrames = options.benchFrames;
        // Stays null for a person's game and for a replay; this is the same object the session's
        // base clock refers to.
        run.steppedClock = steppedRun ? &steppedClock : nullptr;
        run.screenshotFolder = engine::AppPaths::dataDir();
        run.presses = options.presses;
        run.shots = options.shots;
        run.keys = options.keys;
        run.pads = options.pads;
        run.liveAppState = !playback;
        // The recorder is told of a screen size only when it differs from the last one seen,
        // starting from the size at this point.
        int lastWidth = engine::Input::screenWidth(), lastHeight = engine::Input::screenHeight();
        run.beforeFrame = [&] {
            if (playback) playback->beforeFrame(scene, session.services(), [&dialogs] { dialogs.update(); });
            if (!recorder) return;
            if (engine::Input::screenWidth() == lastWidth && engine::Input::screenHeight() == lastHeight)
                return;
            lastWidth = engine::Input::screenWidth();
            lastHeight = engine::Input::screenHeight();
            recorder->screenSize(lastWidth, lastHeight);
        };
        LayoutReport layoutReport;
        if (!options.layoutReport.empty() && !layoutReport.open(options.layoutReport, session.race().screens,
                                                                *session.race().screenAdaptation.resolution))
            return 1;
        // The layout report gets every frame, while the rest runs only on the frame F9 goes down.
        // The frame number in the file name keeps several saves of one game apart.
        run.afterFrame = [&recorder, &layoutReport] {
            layoutReport.afterFrame(engine::Time::frameCount(), engine::Input::screenWidth(),
                                    engine::Input::screenHeight());
            if (!recorder || !engine::Input::getKeyDown(engine::Key::F9)) return;
            const auto file =
                engine::AppPaths::dataDir() / fmt::format("replay-{}.jsonl", engine::Time::frameCount());
            if (recorder->recording().save(file))
                engine::log().info("Saved the recording of this game so far to {}", file.string());
        };
        run.appPaused = [&recorder](bool paused) {
            if (recorder) recorder->appPaused(paused);
        };
        run.appFocused = [&recorder](bool focused) {
            if (recorder) recorder->appFocused(focused);
        };
        std::optional<StartupReport> startup;
        if (options.startupReport) {
            startup.emplace();
            startup->loadingFloorSeconds = UIManager::loadingFloorSeconds;
            // The hook keeps its own flag, hence mutable: the first presented frame is measured
            // once, then each later call checks whether loading has ended. When it has, the second
            // set of figures is taken and the game quits. One call can do both.
            run.afterPresent = [&startup, shown = false]() mutable {
                if (!shown) {
                    shown = true;
                    startup->firstFrameSeconds = secondsSinceProcessStart();
                    startup->atFirstFrame = memoryUse();
                }
                if (UIManager::Instance() == nullptr || !UIManager::Instance()->loadingEnded()) return;
                startup->interactiveSeconds = secondsSinceProcessStart();
                startup->interactiveGameSeconds = engine::Time::state().time;
                startup->atInteractive = memoryUse();
                engine::Application::quit();
            };
        }
        // The hooks in run refer to locals of this block, so the loop has to finish before the
        // block is left.
        result = runWindowed(scene, *window, run);
        if (startup) startupLine = startup->toJson();
        // The filters refer to this scene's dialogs, and the window outlives the scene, so they
        // are removed first.
        window->setInputFilter({});
        if (remember) window->placement().save(placementFolder);
        // Sent while the trace is still open and before the recording is saved, so what happens on
        // quitting can still reach both.
        scene.sendApplicationQuit();
        EventTrace::close();
        // A recording that was asked for but not saved fails the run, even if the game itself
        // ended well.
        if (recorder && !options.recordFile.empty() && !recorder->recording().save(options.recordFile))
            result.exitCode = 1;
    }
    window.reset();
    // The results are printed once the session and window are gone, one JSON line each, and
    // flushed for whoever reads the output.
    if (result.bench) fmt::print("{}\n", FrameTimer::toJson(*result.bench));
    if (!startupLine.empty()) fmt::print("{}\n", startupLine);
    std::fflush(stdout);
    return result.exitCode;
}

}  // namespace frontend

#include "frontend/GameRun.h"

#include <fmt/format.h>

#include <cstdio>

#include "content/hud/DialogOverlay.h"
#include "content/hud/PauseOverlay.h"
#include "engine/app/AppPaths.h"
#include "engine/app/TemporaryFolder.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "frontend/GameSession.h"
#include "frontend/RaceDirector.h"
#include "frontend/RenderPoses.h"
#include "frontend/Window.h"
#include "frontend/WindowPlacement.h"
#include "frontend/WindowedRun.h"
#include "frontend/headless/Bot.h"
#include "game/race/RacePauseKey.h"
#include "game/trace/EventTrace.h"

namespace frontend {
namespace {

void useDataDir(const std::filesystem::path& dir) {
    engine::AppPaths::setDataDir(dir);
    engine::AppPaths::setCacheDir(dir / "cache");
}

}  // namespace

int runGame(const GameOptions& options) {
    const bool botRun = options.frames > 0 || options.benchFrames > 0;
    WindowOptions windowOptions;
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    windowOptions.fullscreen = options.fullscreen;
    windowOptions.vsync = !botRun;
    windowOptions.gles = options.gles;
    // A person's window opens where it was closed; bot runs always open the same way.
    const bool remember = !botRun;
    const std::filesystem::path placementFolder =
        options.dataDir.empty() ? engine::AppPaths::dataDir() : options.dataDir;
    if (remember && !options.placementGiven)
        if (auto saved = WindowPlacement::load(placementFolder)) {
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

    std::optional<engine::TemporaryFolder> temporary;  // saved progress of a bot run
    if (!options.dataDir.empty()) {
        useDataDir(options.dataDir);
    } else if (botRun) {
        engine::TemporaryFolder::removeStale("slipstream-window");  // what killed bot runs left
        temporary.emplace("slipstream-window");
        if (temporary->path().empty()) {
            engine::log().error("Could not make a temporary folder for saved progress");
            return 1;
        }
        useDataDir(temporary->path());
    }
    // A bot run always plays the same race for the same seed and frame count.
    const bool seeded = botRun || options.seed.has_value();
    if (seeded) engine::Random::seed(options.seed.value_or(1));
    engine::Input::reset();

    // Bot runs move on a stepped clock, one sixtieth of a second per frame.
    engine::VirtualClock steppedClock;
    engine::SystemClock wallClock;
    RunResult result;
    {
        GameSession session(botRun ? static_cast<const engine::Clock&>(steppedClock) : wallClock);
        if (auto refused = session.start({options.sceneFile, !seeded})) {
            engine::log().error("{}", *refused);
            return 1;
        }
        if (botRun) session.answerDialogsWithSecondButton();
        if (!options.traceFile.empty() && !EventTrace::open(options.traceFile.string())) return 1;

        engine::Scene& scene = session.scene();
        scene.getOrAddSystem<engine::AudioSystem>().setBackend(engine::AudioBackend::openDefaultDevice());
        auto& poses = scene.addSystem<RenderPoses>(scene);
        if (engine::Camera* camera = engine::Camera::main()) poses.followSteps(camera->gameObject());

        // A person plays through the screens; the bot presses through them (racer i % roster for
        // race i). The score screen counts up, then the selection returns.
        auto& director = session.addRaceDirector();
        director.autoPlay = botRun && options.presses.empty();
        const int rosterSize = static_cast<int>(session.race().racers.size());
        director.racerFor = [rosterSize](int race) { return rosterSize > 0 ? race % rosterSize : 0; };
        director.scoreDelay = options.scoreSeconds;
        director.spend = options.spend;
        if (botRun) scene.createObject("Bot").addComponent<Bot>();
        scene.createObject("PauseKey").addComponent<RacePauseKey>().gameplay = session.race().gameplay;

        content::PauseOverlay::build(scene);
        auto& dialogs = content::DialogOverlay::build(scene, session.services());
        Window& w = *window;
        window->setInputFilter({[&dialogs](engine::Key key) { return dialogs.handleKey(key); },
                                [&dialogs, &w](glm::vec2 at) {
                                    return dialogs.handlePress(at, w.drawableWidth(), w.drawableHeight());
                                }});

        RunOptions run;
        run.frames = options.frames;
        run.screenshot = options.screenshot;
        run.benchFrames = options.benchFrames;
        run.steppedClock = botRun ? &steppedClock : nullptr;
        run.screenshotFolder = engine::AppPaths::dataDir();
        run.presses = options.presses;
        run.shots = options.shots;
        result = runWindowed(scene, *window, run);
        window->setInputFilter({});
        if (remember) window->placement().save(placementFolder);
        scene.sendApplicationQuit();
        EventTrace::close();
    }
    window.reset();
    if (result.bench) fmt::print("{}\n", FrameTimer::toJson(*result.bench));
    std::fflush(stdout);
    return result.exitCode;
}

}  // namespace frontend

#include "frontend/WindowedRun.h"

#include <fmt/format.h>
#include <chrono>
#include <ctime>
#include <thread>

#include "engine/app/Application.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/UIWidget.h"
#include "frontend/ForwardRenderer.h"
#include "frontend/FramePacer.h"
#include "frontend/Screenshot.h"
#include "frontend/ScriptMoments.h"
#include "frontend/VirtualPad.h"
#include "frontend/Window.h"

namespace frontend {
namespace {

constexpr int benchWarmupFrames = 20;  // first uploads and glyph bakes stay out of the figures
constexpr int benchFloorFrames = 300;  // clear-and-present frames measured after the race ones
constexpr int benchSplitFrames = 120;  // then frames split into their passes (not in the figures)
constexpr int backgroundWaitMs = 50;   // how often a game in the background looks for its return

// Processor time of the whole program so far (all its threads), in milliseconds.
double processCpuMs() {
    return static_cast<double>(std::clock()) * 1000.0 / CLOCKS_PER_SEC;
}

// The same window and swap, with nothing drawn: the part of a frame the game cannot make cheaper.
FrameSummary measureFloor(Window& window, ForwardRenderer& renderer) {
    using clock = std::chrono::steady_clock;
    FrameTimer floor(benchFloorFrames);
    for (int frame = 0; frame < benchWarmupFrames + benchFloorFrames; ++frame) {
        const auto began = clock::now();
        const double cpuBegan = processCpuMs();
        if (!window.pollEvents()) break;
        renderer.clearOnly(window.drawableWidth(), window.drawableHeight());
        window.swapBuffers();
        if (frame >= benchWarmupFrames)
            floor.record(std::chrono::duration<double, std::milli>(clock::now() - began).count(), 0,
                         processCpuMs() - cpuBegan);
    }
    return floor.summary();
}

}  // namespace

RunResult runWindowed(engine::Scene& scene, Window& window, const RunOptions& options) {
    RunResult result;
    if (!scene.system<engine::InputSystem>()) scene.addSystem<engine::InputSystem>(scene);
    ForwardRenderer* renderer = scene.system<ForwardRenderer>();
    if (!renderer) renderer = &scene.addSystem<ForwardRenderer>(scene);
    if (!renderer->ready()) {
        result.exitCode = 1;
        return result;
    }
    const bool bench = options.benchFrames > 0;
    const int splitFrom = benchWarmupFrames + options.benchFrames;
    const int lastFrame = bench ? splitFrom + benchSplitFrames : options.frames;
    FrameTimer timer(options.benchFrames);
    using clock = std::chrono::steady_clock;
    // A person's game keeps to its target frame rate; the bot's runs go as fast as they can.
    const bool paced = !options.steppedClock && !bench;
    FramePacer pacer;
    // The sound stops with the game while it is away and comes back as it was (an ad may hold it).
    bool audioHeldBefore = false;
    auto pauseAudio = [&scene, &audioHeldBefore](bool away) {
        auto* audio = scene.system<engine::AudioSystem>();
        if (audio == nullptr) return;
        if (away) audioHeldBefore = audio->paused();
        audio->setPaused(away || audioHeldBefore);
    };
    window.setAppStateListener({[&scene, &options, pauseAudio](bool paused) {
                                    if (!options.liveAppState) return;
                                    if (!paused) pauseAudio(false);
                                    scene.sendApplicationPause(paused);
                                    if (paused) pauseAudio(true);
                                    if (options.appPaused) options.appPaused(paused);
                                },
                                [&scene, &options](bool focused) {
                                    if (!options.liveAppState) return;
                                    scene.sendApplicationFocus(focused);
                                    if (options.appFocused) options.appFocused(focused);
                                }});

    // Scripted pad inputs come from a virtual controller plugged in before the first frame.
    std::optional<VirtualPad> pad;
    if (!options.pads.empty()) {
        std::string why;
        if (!pad.emplace().attach(why)) {
            engine::log().error("--pad: no virtual game controller: {}", why);
            result.exitCode = 1;
            return result;
        }
    }
    std::vector<const ScriptMoment*> named;
    for (const ScriptedPress& p : options.presses)
        named.push_back(&p.at);
    for (const ScriptedKey& k : options.keys)
        named.push_back(&k.at);
    for (const ScriptedPad& p : options.pads)
        named.push_back(&p.at);
    for (const ScriptedShot& shot : options.shots)
        named.push_back(&shot.at);
    if (options.endAt) named.push_back(&*options.endAt);
    ScriptMoments moments(named);
    std::vector<bool> shotTaken(options.shots.size(), false);
    // The frame a press or key starts at; -1 while the event it waits for has not come.
    const auto startFrame = [&moments](const ScriptMoment& at) {
        if (at.after.empty()) return at.frame;
        const int raised = moments.raisedAt(at);
        return raised < 0 ? -1 : raised + at.frame;
    };
    // Whether a shot's (or the end's) moment is the end of this frame: a frame number counts the
    // frames run before it, so after the event's own frame is + 1.
    const auto endsAt = [&moments](const ScriptMoment& at, int frame) {
        if (at.after.empty()) return at.frame == frame + 1;
        const int raised = moments.raisedAt(at);
        return raised >= 0 && raised + at.frame == frame;
    };

    for (int frame = 0; lastFrame == 0 || frame < lastFrame; ++frame) {
        const auto began = clock::now();
        const double cpuBegan = bench ? processCpuMs() : 0.0;
        const long layoutsBefore = engine::UIWidget::layoutsMadeSoFar();
        if (bench && frame == splitFrom) {
            renderer->passTimer().setFinishBeforeMarks(true);
            renderer->passTimer().setEnabled(true);
        }
        moments.setFrame(frame);
        for (const ScriptedPress& p : options.presses) {
            const int at = startFrame(p.at);
            if (at == frame) window.pushMouseButton(p.x, p.y, true);
            if (at >= 0 && at + 2 == frame) window.pushMouseButton(p.x, p.y, false);
        }
        for (const ScriptedKey& k : options.keys) {
            const int at = startFrame(k.at);
            if (at == frame) window.pushKey(k.key, true);
            if (at >= 0 && at + 1 == frame) window.pushKey(k.key, false);
        }
        for (const ScriptedPad& p : options.pads) {
            const int at = startFrame(p.at);
            if (at == frame) pad->set(p.input, true);
            if (at >= 0 && at + 2 == frame) pad->set(p.input, false);
        }
        if (!window.pollEvents()) break;
        // In the background the game stands still, as a phone stops an app it sent away.
        if (window.inBackground()) {
            if (!window.waitForEvents(backgroundWaitMs)) break;
            continue;
        }
        if (options.steppedClock) options.steppedClock->advance(1.0 / 60.0);
        if (options.beforeFrame) options.beforeFrame();
        scene.runFrame();
        if (options.afterFrame) options.afterFrame();
        const int w = window.drawableWidth(), h = window.drawableHeight();
        if (engine::Input::getKeyDown(engine::Key::F12)) {
            const auto file =
                options.screenshotFolder / fmt::format("screenshot-{}.png", engine::Time::frameCount());
            saveScreenshot(file, w, h);
        }
        for (size_t i = 0; i < options.shots.size(); ++i) {
            const ScriptedShot& shot = options.shots[i];
            if (!endsAt(shot.at, frame)) continue;
            shotTaken[i] = true;
            if (!saveScreenshot(shot.file, w, h)) result.exitCode = 1;
        }
        const bool endsHere = options.endAt && endsAt(*options.endAt, frame);
        const bool last = (lastFrame > 0 && frame + 1 == lastFrame) || endsHere;
        if (last && !options.screenshot.empty() && !saveScreenshot(options.screenshot, w, h))
            result.exitCode = 1;
        window.swapBuffers();
        if (options.afterPresent) options.afterPresent();
        const int target = engine::Time::targetFrameRate();
        if (paced && FramePacer::needed(target, window.syncedFrameRate()))
            std::this_thread::sleep_for(pacer.waitAfterFrame(clock::now(), target));
        if (bench && frame >= benchWarmupFrames && frame < splitFrom)
            timer.record(std::chrono::duration<double, std::milli>(clock::now() - began).count(),
                         engine::UIWidget::layoutsMadeSoFar() - layoutsBefore, processCpuMs() - cpuBegan);
        if (endsHere) {
            engine::log().info("--end: the run ended after {} frames", frame + 1);
            break;
        }
        if (options.escapeQuits && engine::Input::getKeyDown(engine::Key::Escape)) break;
        if (engine::Application::quitRequested()) break;
    }
    window.setAppStateListener({});
    // A moment that never came (an event the run did not reach) would otherwise leave no trace.
    for (size_t i = 0; i < options.shots.size(); ++i)
        if (!shotTaken[i])
            engine::log().warn("--shot {}: the run ended before its moment", options.shots[i].file);
    if (bench) {
        renderer->passTimer().setEnabled(false);
        result.bench =
            BenchReport{timer.summary(), measureFloor(window, *renderer), renderer->passTimer().medians()};
    }
    return result;
}

}  // namespace frontend

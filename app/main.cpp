// The slipstream executable: reads the flags, then plays in a window (a person, or the bot for a
// screenshot or the frame-time benchmark), plays headless with the bot, or prints the build's summary.
#include <CLI/CLI.hpp>

#include <filesystem>
#include <string>
#include <utility>

#include "content/SceneDataLoader.h"
#include "engine/app/AppPaths.h"
#include "engine/core/Log.h"
#include "frontend/GameRun.h"
#include "frontend/headless/HeadlessRunner.h"

namespace {

constexpr int usageError = 2;

int printSummary(const std::filesystem::path& sceneFile) {
    auto result = content::SceneDataLoader::loadFile(sceneFile);
    if (!result.ok()) {
        engine::log().error("{}", result.error);
        return 1;
    }
    fmt::print("{}\n", result.data->summary());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Slipstream: an endless five-lane racer"};
    std::string variant;
    bool headless = false;
    frontend::HeadlessOptions headlessOptions;
    std::string dataDir, traceFile;
    app.add_option("--variant", variant, "scene data file of the build variant (default: data/scene.json)")
        ->check(CLI::ExistingFile);
    app.add_flag("--headless", headless, "play on a virtual clock without a window, driven by the bot");
    app.add_option("--races", headlessOptions.races, "races to play headless")->check(CLI::PositiveNumber);
    app.add_option("--seed", headlessOptions.seed, "seed of the random generator");
    app.add_option("--continues", headlessOptions.continues, "continues to take per race")
        ->check(CLI::NonNegativeNumber);
    app.add_flag("--json", headlessOptions.json, "print one JSON line per race");
    app.add_flag("--idle", headlessOptions.idle, "headless: nobody steers; the racer keeps its lane")
        ->needs("--headless");
    app.add_option("--data-dir", dataDir,
                   "folder for saved progress (headless default: a fresh temporary one)");
    app.add_option("--trace", traceFile, "write every raised event as a JSON line to this file");
    frontend::GameOptions game;
    bool summary = false;
    auto* frames =
        app.add_option("--frames", game.frames, "window: run this many frames with the bot, then exit")
            ->check(CLI::PositiveNumber);
    app.add_option("--screenshot", game.screenshot, "window: PNG of the last of --frames")->needs(frames);
    auto* bench = app.add_option("--bench-frames", game.benchFrames,
                                 "window: time this many frames with the bot; prints the summary as JSON")
                      ->check(CLI::PositiveNumber)
                      ->excludes(frames);
    auto* fullscreen =
        app.add_flag("--fullscreen", game.fullscreen, "window: start in full screen (F11 toggles)");
    std::pair<int, int> size{game.width, game.height};
    auto* sizeOption =
        app.add_option("--size", size, "window: size in screen points, as WIDTH HEIGHT or WIDTHxHEIGHT")
            ->delimiter('x')
            ->check(CLI::PositiveNumber);
    auto* summaryFlag = app.add_flag("--summary", summary, "print the build variant's summary line and exit");
    for (auto* windowOnly : {frames, bench, fullscreen, sizeOption}) {
        windowOnly->excludes("--headless");
        summaryFlag->excludes(windowOnly);
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e);
        return code == 0 ? 0 : usageError;
    }

    const std::filesystem::path sceneFile =
        variant.empty() ? engine::AppPaths::resource("scene.json") : std::filesystem::path(variant);
    if (headless) {
        headlessOptions.sceneFile = sceneFile;
        headlessOptions.dataDir = dataDir;
        headlessOptions.traceFile = traceFile;
        return frontend::HeadlessRunner(headlessOptions).run();
    }
    if (summary) return printSummary(sceneFile);
    game.sceneFile = sceneFile;
    game.width = size.first;
    game.height = size.second;
    if (app.count("--seed") > 0) game.seed = headlessOptions.seed;
    game.dataDir = dataDir;
    game.traceFile = traceFile;
    return frontend::runGame(game);
}

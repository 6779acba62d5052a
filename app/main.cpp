// The slipstream executable: reads the flags, then plays in a window (a person, or the bot for a
// screenshot or the frame-time benchmark), plays headless with the bot, or prints the build's summary.
#include <CLI/CLI.hpp>

#include <csignal>

#include <filesystem>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "content/SceneDataLoader.h"
#include "engine/app/AppPaths.h"
#include "engine/core/Log.h"
#include "frontend/GameRun.h"
#include "frontend/RunScript.h"
#include "frontend/balance/BalanceReport.h"
#include "frontend/headless/HeadlessOptions.h"
#include "frontend/headless/HeadlessRunner.h"

namespace {

// Exit status for a command line that cannot be used, whether the parser or one of the checks
// after it finds the mistake. A scene file that fails to load or a refused data folder gives 1
// instead, so scripts can tell the two apart.
constexpr int usageError = 2;

// Gives the exit status of a --summary run. The loaded data is touched only after ok() holds; on
// failure the loader's reason goes to the log and nothing is printed on standard output.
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

// Works in a fixed order: declare the flags and which of them exclude each other, parse, turn the
// number texts into values, prepare the data folder, then hand over to one mode. The balance
// report, headless play and the summary exclude one another, so at most one of their branches
// applies, and the window is what remains. The options hold references to the locals declared
// here, so those must outlive app.parse.
int main(int argc, char** argv) {
    // Past a file-size limit (ulimit -f) a write would kill the game by SIGXFSZ; ignored, the write
    // fails with EFBIG instead and is reported like a full disk, keeping the values for a retry.
    std::signal(SIGXFSZ, SIG_IGN);
    CLI::App app{"Slipstream: an endless five-lane racer"};
    std::string variant;
    bool headless = false;
    // Some flags write straight into this struct during parsing. Its seed also serves as the place
    // where --seed is read for every mode; the balance report and the window copy it from here.
    frontend::HeadlessOptions headlessOptions;
    std::string dataDir, traceFile;
    // The numbers are read as text and checked below: plain messages, and no sign or wrap-around.
    std::string races, seed, continues;
    auto* variantOption = app.add_option("--variant", variant,
                                         "scene data file of the build variant (default: data/scene.json)")
                              ->check(CLI::ExistingFile);
    auto* headlessFlag =
        app.add_flag("--headless", headless, "play on a virtual clock without a window, driven by the bot");
    auto* racesOption = app.add_option("--races", races, "races to play headless (1 to 1000000)");
    auto* seedOption = app.add_option("--seed", seed, "seed of the random generator (0 to 2^64 - 1)");
    auto* continuesOption =
        app.add_option("--continues", continues, "continues to take per race headless (0 to 1000)");
    auto* jsonFlag = app.add_flag("--json", headlessOptions.json, "print one JSON line per race");
    // One flag serves headless and window play, so it lands in a local first and is copied into
    // both option structs after parsing.
    bool spend = false;
    auto* spendFlag = app.add_flag(
        "--spend", spend, "before each race buy what the coins allow (upgrades of the racer, then racers)");
    auto* idleFlag =
        app.add_flag("--idle", headlessOptions.idle, "headless: nobody steers; the racer keeps its lane");
    auto* dataDirOption = app.add_option(
        "--data-dir", dataDir, "folder for saved progress (headless default: a fresh temporary one)");
    auto* traceOption =
        app.add_option("--trace", traceFile, "write every raised event as a JSON line to this file");
    std::string recordFile, replayFile;
    auto* recordOption =
        app.add_option("--record", recordFile,
                       "write the run's recording (seed, data digest, every input by frame) to this file");
    auto* replayOption =
        app.add_option("--replay", replayFile, "play this recording back: the same race, frame for frame")
            ->check(CLI::ExistingFile)
            ->excludes(recordOption);
    std::string balanceRaces, outDir = "balance", balanceRacer, balanceLevel;
    auto* balanceOption = app.add_option(
        "--balance", balanceRaces,
        "write a balance report: N bot races per racer at upgrade levels 0, mid and max (1 to 100000)");
    // The folder is read only in the balance branch, hence the tie to --balance.
    app.add_option("--out", outDir, "folder of the balance report (default: balance)")->needs(balanceOption);
    // What the balance report asks of each of its headless runs.
    auto* balanceRacerOption = app.add_option("--balance-racer", balanceRacer)->group("");
    auto* balanceLevelOption = app.add_option("--balance-level", balanceLevel)->group("");
    frontend::GameOptions game;
    bool summary = false;
    std::string framesText, benchFramesText;
    auto* frames = app.add_option("--frames", framesText,
                                  "window: run this many frames with the bot, then exit (1 to 10000000)");
    app.add_option("--screenshot", game.screenshot, "window: PNG of the run's last frame")->needs(frames);
    std::string endText;
    auto* endOption =
        app.add_option("--end", endText,
                       "window: end the run after FRAME frames or at EVENT[#N][+FRAMES] (EndRace+60) when "
                       "that comes before --frames run out")
            ->needs(frames);
    // Only one of the two frame counts can be given, so at most one of them is set when --press is
    // checked further down.
    auto* bench =
        app.add_option(
               "--bench-frames", benchFramesText,
               "window: time this many frames with the bot; prints the summary as JSON (1 to 10000000)")
            ->excludes(frames);
    // The callbacks below run inside app.parse and leave their message here instead of throwing.
    // Later bad texts do not replace it, so the user gets one message, printed after parsing.
    std::string badScript;  // the first --press or --shot text that does not read
    // The callback gets all the texts of the option together and appends each readable one in the
    // order given. Reading goes on after a bad text, but the run ends before the game starts, so a
    // partly filled list is never played. There is no needs() here because either of two flags
    // will do, which needs() cannot express; that check follows the parse.
    auto* pressOption = app.add_option_function<std::vector<std::string>>(
        "--press",
        [&](const std::vector<std::string>& texts) {
            for (const std::string& text : texts) {
                if (auto item = frontend::parsePress(text))
                    game.presses.push_back(*item);
                else if (badScript.empty())
                    badScript =
                        "--press: expected FRAME:X,Y or EVENT[#N][+FRAMES]:X,Y with an event of the game, "
                        "found \"" +
                        text + "\"";
            }
        },
        "window: click at FRAME:X,Y (window points from the top-left), or FRAMES after the Nth raise of "
        "an event as EVENT[#N][+FRAMES]:X,Y (RaceDead#2+40:640,360); repeatable; with --frames or "
        "--bench-frames");
    auto* keyOption = app.add_option_function<std::vector<std::string>>(
        "--key",
        [&](const std::vector<std::string>& texts) {
            for (const std::string& text : texts) {
                if (auto item = frontend::parseKey(text))
                    game.keys.push_back(*item);
                else if (badScript.empty())
                    badScript =
                        "--key: expected FRAME:KEY or EVENT[#N][+FRAMES]:KEY (left, right, f9, escape or n), "
                        "found \"" +
                        text + "\"";
            }
        },
        "window: a key at FRAME, as FRAME:KEY with left, right, f9, escape or n (or at EVENT[#N][+FRAMES] "
        "like --press); repeatable; the keys race instead of the bot; with --frames");
    auto* padOption = app.add_option_function<std::vector<std::string>>(
        "--pad",
        [&](const std::vector<std::string>& texts) {
            for (const std::string& text : texts) {
                if (auto item = frontend::parsePad(text))
                    game.pads.push_back(*item);
                else if (badScript.empty())
                    badScript =
                        "--pad: expected FRAME:INPUT or EVENT[#N][+FRAMES]:INPUT (a, b, start, up, down, "
                        "left, "
                        "right, stick-left or stick-right), found \"" +
                        text + "\"";
            }
        },
        "window: an input of a virtual game controller at FRAME, as FRAME:INPUT with a, b, start, up, down, "
        "left, right, stick-left or stick-right (or at EVENT[#N][+FRAMES] like --press); repeatable; the pad "
        "plays instead of the bot; with --frames");
    // Pictures are tied to --frames directly through needs(), so unlike --press, --key and --pad
    // they have no check of their own after the parse.
    auto* shotOption =
        app.add_option_function<std::vector<std::string>>(
               "--shot",
               [&](const std::vector<std::string>& texts) {
                   for (const std::string& text : texts) {
                       if (auto item = frontend::parseShot(text))
                           game.shots.push_back(*item);
                       else if (badScript.empty())
                           badScript = "--shot: expected FRAME:FILE or EVENT[#N][+FRAMES]:FILE, found \"" +
                                       text + "\"";
                   }
               },
               "window: PNG after FRAME, as FRAME:FILE or EVENT[#N][+FRAMES]:FILE (EndScoreCounting+20:"
               "score.png); repeatable")
            ->needs(frames);
    auto* fullscreen =
        app.add_flag("--fullscreen", game.fullscreen, "window: start in full screen (F11 toggles)");
    auto* tuningFlag = app.add_flag("--tuning", game.tuning,
                                    "window: show the buttons and read-outs used while tuning the game");
    auto* glesFlag = app.add_flag("--gles", game.gles,
                                  "window: draw through OpenGL ES 3.0 (EGL), the renderer phones use");
    // This run decides its own end, at the selection screen, so a frame count beside it would
    // contradict it.
    auto* startupFlag =
        app.add_flag("--startup", game.startupReport,
                     "window: start as a person's game, stop once the selection screen takes input and print "
                     "the seconds from process start to the first frame and to that screen, with the memory, "
                     "as JSON")
            ->excludes(frames)
            ->excludes(bench);
    // The delimiter splits 1280x720 into the texts 1280 and 720, the same pair that 1280 720 gives
    // as two arguments. Both halves stay text until the range check.
    std::pair<std::string, std::string> sizeText;
    auto* sizeOption =
        app.add_option("--size", sizeText,
                       "window: size in screen points, as WIDTH HEIGHT or WIDTHxHEIGHT (1 to 16384 each)")
            ->delimiter('x');
    auto* layoutReportOption = app.add_option(
        "--layout-report", game.layoutReport,
        "window: write a JSON line of the laid-out panels (rects, touch areas in mm, faults) to this file "
        "each time the screens settle");
    auto* summaryFlag = app.add_flag("--summary", summary, "print the build variant's summary line and exit");
    // --screenshot and --end need not be listed: they require --frames, which is excluded here. A
    // new flag that only the window reads belongs in this list.
    for (auto* windowOnly : {frames, bench, fullscreen, sizeOption, pressOption, shotOption, keyOption,
                             padOption, glesFlag, tuningFlag, startupFlag, layoutReportOption})
        windowOnly->excludes(headlessFlag);
    // The summary plays nothing: a flag for a run beside it would be ignored, so it is refused.
    for (auto* playing :
         {headlessFlag,  racesOption, seedOption, continuesOption, jsonFlag,          idleFlag,
          dataDirOption, traceOption, frames,     bench,           fullscreen,        sizeOption,
          spendFlag,     pressOption, shotOption, keyOption,       padOption,         recordOption,
          replayOption,  glesFlag,    tuningFlag, startupFlag,     layoutReportOption})
        summaryFlag->excludes(playing);
    // A replay plays what its recording says: its seed, its variant, its races and inputs.
    for (auto* recorded : {variantOption, racesOption, seedOption, continuesOption, idleFlag, spendFlag,
                           frames, bench, pressOption, keyOption, padOption, startupFlag})
        replayOption->excludes(recorded);
    // --seed and --variant are left out on purpose of this list, since the report takes both. The
    // number of races comes from --balance itself, so --races is refused.
    for (auto* notInBalance : {headlessFlag,      racesOption,   continuesOption, jsonFlag,    idleFlag,
                               spendFlag,         dataDirOption, traceOption,     frames,      bench,
                               fullscreen,        sizeOption,    pressOption,     shotOption,  keyOption,
                               padOption,         recordOption,  replayOption,    summaryFlag, startupFlag,
                               layoutReportOption})
        balanceOption->excludes(notInBalance);
    // The level is read only inside the branch for the racer. As the racer in turn needs
    // --headless, the level needs it too.
    balanceLevelOption->needs(balanceRacerOption);
    // --seed, --spend, --data-dir, --trace, --record and --replay are absent because the window
    // takes them as well.
    for (auto* headlessOnly : {racesOption, continuesOption, jsonFlag, idleFlag, balanceRacerOption})
        headlessOnly->needs(headlessFlag);
    // A request for help also arrives as a ParseError. exit() prints the help or the error and
    // returns 0 for help; every other code of the parser is folded into usageError.
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e);
        return code == 0 ? 0 : usageError;
    }
    // Reads one number text into target and returns false after printing the reason, so that
    // callers only have to return usageError. Target is written only on success. For example,
    // --races 0 is below the lowest value of 1 and leaves headlessOptions.races as it was.
    const auto readNumber = [](const char* flag, const std::string& text, uint64_t lowest, uint64_t highest,
                               auto& target) {
        auto read = frontend::readWholeNumber(text, lowest, highest);
        if (const auto* why = std::get_if<std::string>(&read)) {
            fmt::print(stderr, "{}: {}\nRun with --help for more information.\n", flag, *why);
            return false;
        }
        // The cast may narrow, so the highest value passed in has to fit the type of target.
        // Raising a limit means checking that type too.
        target = static_cast<std::remove_reference_t<decltype(target)>>(std::get<uint64_t>(read));
        return true;
    };
    // --end takes a single text, so it is read here rather than in a callback. An empty endAt
    // after parseEnd means the text did not read; a message already kept from --press, --key,
    // --pad or --shot wins.
    if (endOption->count() > 0) {
        game.endAt = frontend::parseEnd(endText);
        if (!game.endAt && badScript.empty())
            badScript = "--end: expected FRAME or EVENT[#N][+FRAMES] with an event of the game, found \"" +
                        endText + "\"";
    }
    if (!badScript.empty()) {
        fmt::print(stderr, "{}\nRun with --help for more information.\n", badScript);
        return usageError;
    }
    headlessOptions.spend = spend;
    game.spend = spend;
    if (balanceRacerOption->count() > 0) {
        uint64_t racer = 0, level = 0;
        if (!readNumber("--balance-racer", balanceRacer, 0, 1000, racer)) return usageError;
        if (balanceLevelOption->count() > 0 && !readNumber("--balance-level", balanceLevel, 0, 1000, level))
            return usageError;
        headlessOptions.fixedRacer = static_cast<int>(racer);
        // Level 0 is a real choice, so a missing --balance-level is passed on as -1. Racer 2 alone
        // gives fixedRacer 2 and upgradeLevel -1; with --balance-level 0 it gives 2 and 0.
        headlessOptions.upgradeLevel = balanceLevelOption->count() > 0 ? static_cast<int>(level) : -1;
        headlessOptions.tally = true;
    }
    frontend::BalanceOptions balance;
    if (balanceOption->count() > 0 && !readNumber("--balance", balanceRaces, 1, 100000, balance.races))
        return usageError;
    // The count guards this and the following reads: without the flag its text is empty and would
    // be refused, and the struct's own default must stay.
    if (racesOption->count() > 0 &&
        !readNumber("--races", races, 1, frontend::mostRaces, headlessOptions.races))
        return usageError;
    if (seedOption->count() > 0 &&
        !readNumber("--seed", seed, 0, std::numeric_limits<uint64_t>::max(), headlessOptions.seed))
        return usageError;
    if (continuesOption->count() > 0 &&
        !readNumber("--continues", continues, 0, frontend::mostContinues, headlessOptions.continues))
        return usageError;
    if (frames->count() > 0 && !readNumber("--frames", framesText, 1, frontend::mostFrames, game.frames))
        return usageError;
    if (bench->count() > 0 &&
        !readNumber("--bench-frames", benchFramesText, 1, frontend::mostFrames, game.benchFrames))
        return usageError;
    // --frames accepts nothing below 1, so zero here means it was not given. A --bench-frames run
    // does not satisfy this check, nor the one for --pad.
    if (keyOption->count() > 0 && game.frames == 0) {
        fmt::print(stderr, "--key needs --frames\nRun with --help for more information.\n");
        return usageError;
    }
    if (padOption->count() > 0 && game.frames == 0) {
        fmt::print(stderr, "--pad needs --frames\nRun with --help for more information.\n");
        return usageError;
    }
    if (pressOption->count() > 0 && game.frames == 0 && game.benchFrames == 0) {
        fmt::print(stderr,
                   "--press needs --frames or --bench-frames\nRun with --help for more information.\n");
        return usageError;
    }
    // Width is read first, and a bad width stops before the height, so only one message appears.
    if (sizeOption->count() > 0 &&
        (!readNumber("--size", sizeText.first, 1, frontend::largestWindowSide, game.width) ||
         !readNumber("--size", sizeText.second, 1, frontend::largestWindowSide, game.height)))
        return usageError;
    // Done before any mode starts, so a folder that cannot be used ends the program before a race
    // is played. The returned text is the reason for refusing.
    if (!dataDir.empty()) {
        if (auto refused = engine::AppPaths::prepareDataDir(dataDir)) {
            engine::log().error("--data-dir {}: {}", dataDir, *refused);
            return 1;
        }
    }

    const std::filesystem::path sceneFile =
        variant.empty() ? engine::AppPaths::resource("scene.json") : std::filesystem::path(variant);
    if (balanceOption->count() > 0) {
        balance.seed = headlessOptions.seed;
        balance.sceneFile = sceneFile;
        balance.outDir = outDir;
        std::error_code ec;
        // On Linux this link names the running program itself, whatever the working directory or
        // PATH. The error_code form does not throw when the link cannot be read; argv[0] then
        // stands in, which may be a relative path or a bare name.
        balance.executable = std::filesystem::read_symlink("/proc/self/exe", ec);
        if (ec) balance.executable = argv[0];
        return frontend::runBalanceReport(balance);
    }
    // Paths that were not given are handed over empty. The result of run() becomes the exit
    // status.
    if (headless) {
        headlessOptions.sceneFile = sceneFile;
        headlessOptions.dataDir = dataDir;
        headlessOptions.traceFile = traceFile;
        headlessOptions.recordFile = recordFile;
        headlessOptions.replayFile = replayFile;
        return frontend::HeadlessRunner(headlessOptions).run();
    }
    if (summary) return printSummary(sceneFile);
    game.sceneFile = sceneFile;
    // Records that the command line chose the window's size or full screen, as the width, height
    // and fullscreen values alone do not show whether they were asked for.
    game.placementGiven = sizeOption->count() > 0 || fullscreen->count() > 0;
    // Copied only when given, so that otherwise game.seed keeps its own default. The balance
    // report differs: it takes headlessOptions.seed either way.
    if (seedOption->count() > 0) game.seed = headlessOptions.seed;
    game.dataDir = dataDir;
    game.traceFile = traceFile;
    game.recordFile = recordFile;
    game.replayFile = replayFile;
    return frontend::runGame(game);
}

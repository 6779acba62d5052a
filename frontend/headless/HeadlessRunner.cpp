#include "frontend/headless/HeadlessRunner.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "content/hud/DialogOverlay.h"
#include "content/hud/PauseOverlay.h"
#include "engine/app/AppPaths.h"
#include "engine/app/TemporaryFolder.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "frontend/GameSession.h"
#include "frontend/RaceDirector.h"
#include "frontend/headless/Bot.h"
#include "frontend/headless/RaceTally.h"
#include "frontend/replay/RacePlayback.h"
#include "frontend/replay/RaceRecorder.h"
#include "game/core/CoreConfig.h"
#include "game/core/GameplayData.h"
#include "game/persistence/Database.h"
#include "game/remoteconfig/GoogleDatabase.h"
#include "game/trace/EventTrace.h"

namespace frontend {
namespace {

constexpr double frameSeconds = 1.0 / 60.0;
constexpr const char* temporaryPrefix = "slipstream-headless";

size_t firstDifference(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    return i;
}

}  // namespace

int HeadlessRunner::run() {
    std::optional<Recording> replay;
    if (!options.replayFile.empty()) {
        replay = loadReplay(options.replayFile);
        if (!replay) return 1;
    }
    if (!options.recordFile.empty() && !Recording::canWrite(options.recordFile)) return 1;
    // A temporary folder only when no data folder is named; the ones killed runs left go first.
    std::optional<engine::TemporaryFolder> temporary;
    if (options.dataDir.empty()) {
        engine::TemporaryFolder::removeStale(temporaryPrefix);
        temporary.emplace(temporaryPrefix);
    }
    const std::filesystem::path dataDir = temporary ? temporary->path() : options.dataDir;
    if (dataDir.empty()) {
        engine::log().error("Could not make a temporary folder for saved progress");
        return 1;
    }
    engine::AppPaths::setDataDir(dataDir);
    engine::AppPaths::setCacheDir(dataDir / "cache");
    const uint64_t seed = replay ? replay->seed : options.seed;
    const std::filesystem::path sceneFile = replay ? recordedSceneFile(*replay) : options.sceneFile;
    engine::Random::seed(seed);
    engine::Input::reset();
    GameplayData::reset();  // a run in a process that raced before starts from the program's values

    RunSetup setup;
    setup.continues = options.continues;
    setup.spend = options.spend;
    setup.bot = !options.idle;
    if (replay) setup = replay->setup;

    engine::VirtualClock clock;
    std::optional<RaceRecorder> recorder;
    std::optional<RacePlayback> playback;
    if (replay) playback.emplace(*replay);
    if (!options.recordFile.empty()) recorder.emplace(clock, seed, sceneFile, setup);
    const engine::Clock& sceneClock = playback   ? playback->clock()
                                      : recorder ? recorder->clock()
                                                 : static_cast<const engine::Clock&>(clock);
    GameSession session(sceneClock);
    const auto beforeBuild = [&](engine::KeyValueStore& store) {
        if (playback) playback->restoreProgress(store);
        if (options.upgradeLevel >= 0) setUpgradeLevels(store);
        if (recorder) recorder->keepProgress(store);
    };
    if (auto refused = session.start({sceneFile, false}, beforeBuild)) {
        engine::log().error("{}", *refused);
        return 1;
    }
    const RecorderListening listening(recorder, session.services());

    if (!options.traceFile.empty() && !EventTrace::open(options.traceFile)) return 1;

    engine::Scene& scene = session.scene();
    auto& director = session.addRaceFlow(setup);
    if (options.fixedRacer >= 0) director.racerFor = [racer = options.fixedRacer](int) { return racer; };
    std::optional<RaceTally> tally;
    if (options.tally) tally.emplace();
    std::vector<std::string> replayedRaces;
    director.onRaceFinished = [&](const RaceReport& report) {
        results.push_back(report);
        if (afterRace) afterRace(report, scene);
        const std::string line = tally ? tally->withCounts(report) : report.toJson();
        if (recorder) recorder->raceFinished(line);
        if (playback) replayedRaces.push_back(line);
        if (options.json) std::printf("%s\n", line.c_str());
        std::fflush(stdout);
        if (tally) tally->restart();
    };
    // An idle run still answers the tutorial's prompts, which wait for their input, then never
    // steers. A replay keeps the bot, tapping nothing, so that every object gets the instance id
    // and every event the subscribers it had.
    auto& bot = scene.createObject("Bot").addComponent<Bot>();
    bot.steers = setup.bot;
    bot.plays = !playback;
    content::DialogOverlay* dialogs = nullptr;
    if (setup.windowHud) {
        content::PauseOverlay::build(scene);
        dialogs = &content::DialogOverlay::build(scene, session.services());
    }
    const auto dialogAnswered = [&dialogs] {
        if (dialogs) dialogs->update();
    };
    if (beforeRaces) beforeRaces(scene);

    int exitCode = 0;
    double raceStart = 0.0;
    int lastFinished = -1;
    int framesRun = 0;
    const auto moreToPlay = [&] {
        return playback ? !playback->finished(framesRun) : director.racesFinished() < options.races;
    };
    while (moreToPlay()) {
        if (director.racesFinished() != lastFinished) {
            lastFinished = director.racesFinished();
            raceStart = engine::Time::state().time;
        }
        if (engine::Time::state().time - raceStart > raceTimeLimit) {
            engine::log().error("Race {} did not reach the score within {} s of game time", lastFinished,
                                raceTimeLimit);
            exitCode = 1;
            break;
        }
        clock.advance(frameSeconds);
        if (playback) playback->beforeFrame(scene, session.services(), dialogAnswered);
        session.runFrame();
        ++framesRun;
        if (afterFrame) afterFrame(scene);
        // While a transfer of the remote configuration is on the wire, the virtual clock keeps pace
        // with the wall, so its time-out means the seconds it says against a real network.
        if (const GoogleDatabase* remote = session.race().remoteConfig;
            remote != nullptr && remote->isTransferring())
            std::this_thread::sleep_for(std::chrono::duration<double>(frameSeconds));
    }
    EventTrace::close();
    if (recorder && !recorder->recording().save(options.recordFile)) exitCode = 1;
    if (replay && exitCode == 0 && replayedRaces != replay->races) {
        engine::log().error(
            "The replay of {} went another way than its recording: {} races recorded, {} "
            "replayed, the first difference at race {}",
            options.replayFile.string(), replay->races.size(), replayedRaces.size(),
            firstDifference(replay->races, replayedRaces));
        exitCode = 1;
    }
    // A run whose progress could not be kept has not done what it was asked (the reason is logged).
    if (exitCode == 0 && !session.savesProgress()) exitCode = 1;
    return exitCode;
}

void HeadlessRunner::setUpgradeLevels(engine::KeyValueStore&) const {
    // The roster is not read yet: the levels go to the one racer the run races, bought for it, and
    // the tutorial counts as done.
    const int level = options.upgradeLevel;
    const int player = std::max(0, options.fixedRacer);
    Database::SaveSpeedUpgradedLevels(player, level);
    Database::SaveTurboUpgradedLevels(player, level);
    Database::SaveComboUpgradedLevels(player, level);
    Database::SaveHitUpgradedLevels(player, level);
    Database::SaveUnlockPlayer(player, true);
    Database::SaveTutorialDone(true);
}

}  // namespace frontend

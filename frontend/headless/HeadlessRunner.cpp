#include "frontend/headless/HeadlessRunner.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "engine/app/AppPaths.h"
#include "engine/app/TemporaryFolder.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "frontend/GameSession.h"
#include "frontend/RaceDirector.h"
#include "frontend/headless/Bot.h"
#include "game/core/CoreConfig.h"
#include "game/core/GameplayData.h"
#include "game/remoteconfig/GoogleDatabase.h"
#include "game/trace/EventTrace.h"

namespace frontend {
namespace {

constexpr double frameSeconds = 1.0 / 60.0;
constexpr const char* temporaryPrefix = "slipstream-headless";

}  // namespace

int HeadlessRunner::run() {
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
    engine::Random::seed(options.seed);
    engine::Input::reset();
    GameplayData::reset();  // a run in a process that raced before starts from the program's values

    engine::VirtualClock clock;
    GameSession session(clock);
    if (auto refused = session.start({options.sceneFile, false})) {
        engine::log().error("{}", *refused);
        return 1;
    }
    session.answerDialogsWithSecondButton();

    if (!options.traceFile.empty() && !EventTrace::open(options.traceFile)) return 1;

    engine::Scene& scene = session.scene();
    auto& director = session.addRaceDirector();
    const int rosterSize = static_cast<int>(CoreConfig::Instance()->players.size());
    director.racerFor = [rosterSize](int race) { return race % rosterSize; };
    director.continuesPerRace = options.continues;
    director.spend = options.spend;
    director.onRaceFinished = [this, &scene](const RaceReport& report) {
        results.push_back(report);
        if (afterRace) afterRace(report, scene);
        if (options.json) std::printf("%s\n", report.toJson().c_str());
        std::fflush(stdout);
    };
    // An idle run still answers the tutorial's prompts, which wait for their input, then never steers.
    scene.createObject("Bot").addComponent<Bot>().steers = !options.idle;
    if (beforeRaces) beforeRaces(scene);

    int exitCode = 0;
    double raceStart = 0.0;
    int lastFinished = -1;
    while (director.racesFinished() < options.races) {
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
        session.runFrame();
        if (afterFrame) afterFrame(scene);
        // While a transfer of the remote configuration is on the wire, the virtual clock keeps pace
        // with the wall, so its time-out means the seconds it says against a real network.
        if (const GoogleDatabase* remote = session.race().remoteConfig;
            remote != nullptr && remote->isTransferring())
            std::this_thread::sleep_for(std::chrono::duration<double>(frameSeconds));
    }
    EventTrace::close();
    // A run whose progress could not be kept has not done what it was asked (the reason is logged).
    if (exitCode == 0 && !session.savesProgress()) exitCode = 1;
    return exitCode;
}

}  // namespace frontend

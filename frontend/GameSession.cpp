/*
 * Brings one game up and takes it down again. start() opens the saved progress, publishes the
 * store and the platform services through global pointers, adds the engine systems and then builds
 * the race scene. The director and the flow around it come afterwards, because they copy pointers
 * out of the scene that start() has built. The destructor clears the globals last, so scene
 * components can still reach both while they are torn down.
 */
#include "frontend/GameSession.h"

#include <algorithm>
#include <functional>

#include "engine/app/AppPaths.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/NativeServicesSystem.h"
#include "engine/ui/UIEventSystem.h"
#include "frontend/RaceDirector.h"
#include "game/persistence/Database.h"
#include "game/platform/Bridge.h"
#include "game/race/RacePauseKey.h"
#include "game/ui/UIBestScores.h"

namespace frontend {

GameSession::GameSession(const engine::Clock& clock) : scenePtr(std::make_unique<engine::Scene>(clock)) {}

GameSession::~GameSession() {
    nativeServices.leaderboardView = {};  // it shows a panel of the scene
    scenePtr.reset();  // the scene's components may still flush progress or talk to the bridge
    Quindar::Bridge::setNativeServices(nullptr);
    // Follows the scene's destruction so that whatever its components stored on their way out is
    // written too.
    store.flush();
    engine::KeyValueStore::setInstance(nullptr);
}

std::optional<std::string> GameSession::start(
    const SessionOptions& options, const std::function<void(engine::KeyValueStore&)>& beforeBuild) {
    const auto progressFile = engine::AppPaths::dataDir() / "progress.db";
    store.open(progressFile.string());
    engine::KeyValueStore::setInstance(&store);
    Quindar::Bridge::setNativeServices(&nativeServices);
    if (beforeBuild) beforeBuild(store);

    engine::Scene& scene = *scenePtr;
    scene.addSystem<engine::NativeServicesSystem>(scene, nativeServices);
    scene.addSystem<engine::InputSystem>(scene);
    scene.addSystem<engine::UIEventSystem>(scene);  // after the input step: buttons take their touches first
    scene.getOrAddSystem<engine::PhysicsWorld>();

    content::RaceSceneOptions raceOptions;
    raceOptions.sceneFile = options.sceneFile;
    raceOptions.seedFromClock = options.seedFromClock;
    auto refused = content::RaceScene::build(scene, raceOptions, raceScene);
    // The board pointer comes from raceScene, which build() fills in, so this has to wait for a
    // build that was not refused.
    if (!refused) showBoardInTheGame();
    return refused;
}

void GameSession::showBoardInTheGame() {
    UIBestScores* board = raceScene.screens.bestScoresBoard;
    if (!board) return;
    // Captures this session and a raw board pointer, so the callback must not outlive either.
    nativeServices.leaderboardView = [this, board](const std::string& leaderboardId) {
        // The saved best races, with the account's own best should it be missing from them (a
        // save from before the races were kept).
        std::vector<int64_t> scores = Database::LoadBestRaces();
        if (const auto best = nativeServices.bestScore(leaderboardId);
            best && std::find(scores.begin(), scores.end(), *best) == scores.end()) {
            // The list runs from highest to lowest and upper_bound keeps it so: a best of 50 goes
            // into 90, 60, 40 between 60 and 40. If that makes the list too long, the lowest score
            // drops off.
            scores.insert(std::upper_bound(scores.begin(), scores.end(), *best, std::greater<>()), *best);
            if (scores.size() > Database::bestRacesKept) scores.resize(Database::bestRacesKept);
        }
        board->show(scores);
        return true;
    };
}

// Call after start() has succeeded: the pointers are copied here, once, and a later change in
// raceScene would not reach the director.
RaceDirector& GameSession::addRaceDirector() {
    auto& director = scenePtr->createObject("RaceDirector").addComponent<RaceDirector>();
    director.gameplay = raceScene.gameplay;
    director.selection = raceScene.selection.manager;
    director.screens = &raceScene.screens;
    return director;
}

RaceDirector& GameSession::addRaceFlow(const RunSetup& setup) {
    RaceDirector& director = addRaceDirector();
    director.autoPlay = setup.autoPlay;
    director.spend = setup.spend;
    const int rosterSize = static_cast<int>(raceScene.racers.size());
    // Racers take turns by race number: with 4 racers, races 3, 4 and 5 get racers 3, 0 and 1. An
    // empty roster gives 0, which avoids a division by zero.
    director.racerFor = [rosterSize](int race) { return rosterSize > 0 ? race % rosterSize : 0; };
    director.continuesPerRace = setup.continues;
    director.scoreDelay = setup.scoreDelay;
    if (setup.autoAnswerDialogs) answerDialogsWithSecondButton();
    if (setup.pauseKey)
        scenePtr->createObject("PauseKey").addComponent<RacePauseKey>().gameplay = raceScene.gameplay;
    return director;
}

void GameSession::answerDialogsWithSecondButton() {
    nativeServices.setAutoAnswer(
        [](const engine::DesktopNativeServices::PendingDialog&) { return engine::DialogButton::Second; });
}

}  // namespace frontend

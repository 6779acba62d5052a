#include "frontend/GameSession.h"

#include "engine/app/AppPaths.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/NativeServicesSystem.h"
#include "engine/ui/UIEventSystem.h"
#include "frontend/RaceDirector.h"
#include "game/platform/Bridge.h"

namespace frontend {

GameSession::GameSession(const engine::Clock& clock) : scenePtr(std::make_unique<engine::Scene>(clock)) {}

GameSession::~GameSession() {
    scenePtr.reset();  // the scene's components may still flush progress or talk to the bridge
    Quindar::Bridge::setNativeServices(nullptr);
    store.flush();
    engine::KeyValueStore::setInstance(nullptr);
}

std::optional<std::string> GameSession::start(const SessionOptions& options) {
    const auto progressFile = engine::AppPaths::dataDir() / "progress.db";
    store.open(progressFile.string());
    engine::KeyValueStore::setInstance(&store);
    Quindar::Bridge::setNativeServices(&nativeServices);

    engine::Scene& scene = *scenePtr;
    scene.addSystem<engine::NativeServicesSystem>(scene, nativeServices);
    scene.addSystem<engine::InputSystem>(scene);
    scene.addSystem<engine::UIEventSystem>(scene);  // after the input step: buttons take their touches first
    scene.getOrAddSystem<engine::PhysicsWorld>();

    content::RaceSceneOptions raceOptions;
    raceOptions.sceneFile = options.sceneFile;
    raceOptions.seedFromClock = options.seedFromClock;
    auto refused = content::RaceScene::build(scene, raceOptions, raceScene);
    return refused;
}

RaceDirector& GameSession::addRaceDirector() {
    auto& director = scenePtr->createObject("RaceDirector").addComponent<RaceDirector>();
    director.gameplay = raceScene.gameplay;
    director.selection = raceScene.selection.manager;
    director.screens = &raceScene.screens;
    return director;
}

void GameSession::answerDialogsWithSecondButton() {
    nativeServices.setAutoAnswer(
        [](const engine::DesktopNativeServices::PendingDialog&) { return engine::DialogButton::Second; });
}

}  // namespace frontend

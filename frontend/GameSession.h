// One run of the game, shared by the window and the headless mode: saved progress opened from
// the data folder, the desktop platform services, the scene with its systems and the race scene
// built from data/. The frontend supplies the clock and pumps the frames.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "content/RaceScene.h"
#include "engine/Engine.h"
#include "engine/platform/DesktopNativeServices.h"
#include "engine/storage/KeyValueStore.h"
#include "frontend/replay/Recording.h"

namespace frontend {

class RaceDirector;

struct SessionOptions {
    std::filesystem::path sceneFile;
    bool seedFromClock = true;  // false: engine::Random is seeded by the caller
};

class GameSession {
public:
    explicit GameSession(const engine::Clock& clock);
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;
    ~GameSession();

    // Opens saved progress in AppPaths::dataDir() and builds the scene; the refusal otherwise.
    // `beforeBuild` sees the opened saved progress before the scene reads it (a recording keeps
    // it, a replay writes the recorded one, the balance report sets upgrade levels).
    std::optional<std::string> start(const SessionOptions& options,
                                     const std::function<void(engine::KeyValueStore&)>& beforeBuild = {});
    // The stand-in for the selection and score screens, wired to this session's race.
    RaceDirector& addRaceDirector();
    // The race director, the dialog answers and the pause key as `setup` says; a replay builds
    // the flow its recording had this way.
    RaceDirector& addRaceFlow(const RunSetup& setup);
    // For runs without a player: every dialog closes with its second button ("no").
    void answerDialogsWithSecondButton();
    void runFrame() { scenePtr->runFrame(); }

    engine::Scene& scene() { return *scenePtr; }
    // False when the progress file could not be opened (said in the log): the run plays without
    // saving and leaves the file as it is.
    bool savesProgress() const { return store.isOpen(); }
    content::RaceScene& race() { return raceScene; }
    engine::DesktopNativeServices& services() { return nativeServices; }

private:
    // The leaderboard button of the local account opens the game's own best-scores panel.
    void showBoardInTheGame();

    engine::DesktopNativeServices nativeServices;
    engine::KeyValueStore store;
    std::unique_ptr<engine::Scene> scenePtr;
    content::RaceScene raceScene;
};

}  // namespace frontend

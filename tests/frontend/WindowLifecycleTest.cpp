// The app going to the background and coming back, in the real window under a private X server:
// SDL's focus, minimise and system background events are pushed to the window of a race built
// from the shipped data. Going away flushes saved progress, the race stands still and the sound
// stops; coming back the sound plays on and the race pauses, resuming two seconds later. The window part runs
// in a child process on the private display (this test binary again, with the child's filter).
#include <SDL.h>
#include <gtest/gtest.h>

#include "game/persistence/Database.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/app/AppPaths.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/TempDir.h"
#include "frontend/GameSession.h"
#include "frontend/RaceDirector.h"
#include "frontend/Window.h"
#include "frontend/WindowedRun.h"
#include "game/core/GameplayData.h"
#include "game/persistence/Database.h"
#include "support/WindowCheck.h"

namespace {

namespace fs = std::filesystem;
using State = RaceState;

constexpr const char* childVariable = "SLIPSTREAM_WINDOW_LIFECYCLE_CHILD";

TEST(WindowLifecycle, BackgroundAndForegroundReachTheRace) {
    window_check::runSuiteOnPrivateDisplay("slipstream-lifecycle", childVariable, "WindowLifecycleOnDisplay");
}

struct Away {
    const char* name;
    SDL_Event leave;
    SDL_Event back;
};

SDL_Event windowEvent(Uint8 which) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = which;
    return e;
}

SDL_Event appEvent(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

TEST(WindowLifecycleOnDisplay, EveryWayAwayFlushesAndEveryWayBackPausesTheRace) {
    if (std::getenv(childVariable) == nullptr)
        GTEST_SKIP() << "runs on the private display of WindowLifecycle";
    TempDir dir;
    engine::AppPaths::setDataDir(dir.path());
    engine::AppPaths::setCacheDir(dir.path() / "cache");
    engine::Random::seed(1);
    engine::Input::reset();
    GameplayData::reset();
    std::string error;
    auto window = frontend::Window::create({.width = 640, .height = 360, .vsync = false}, error);
    ASSERT_TRUE(window) << error;
    engine::VirtualClock clock;
    {
        frontend::GameSession session(clock);
        ASSERT_EQ(session.start({fs::path(SLIPSTREAM_RESOURCE_DIR) / "scene.json", false}), std::nullopt);
        session.answerDialogsWithSecondButton();
        Database::SaveTutorialDone(true);  // a returning player, so the race starts at once
        session.addRaceDirector().racerFor = [](int) { return 0; };
        const auto& audio = session.scene().getOrAddSystem<engine::AudioSystem>();
        frontend::RunOptions run;
        run.steppedClock = &clock;
        auto frames = [&](int count) {
            run.frames = count;
            ASSERT_EQ(frontend::runWindowed(session.scene(), *window, run).exitCode, 0);
        };
        for (int i = 0; i < 600 && GameplayData::GameplayState != State::Racing; ++i)
            frames(1);
        ASSERT_EQ(GameplayData::GameplayState, State::Racing);
        frames(30);

        const Away ways[] = {
            {"focus", windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
            {"minimise", windowEvent(SDL_WINDOWEVENT_MINIMIZED), windowEvent(SDL_WINDOWEVENT_RESTORED)},
            {"system", appEvent(SDL_APP_DIDENTERBACKGROUND), appEvent(SDL_APP_DIDENTERFOREGROUND)},
        };
        for (Away way : ways) {
            SCOPED_TRACE(way.name);
            engine::KeyValueStore::Instance().setInt(std::string("probe.") + way.name, 7);  // not yet on disk
            ASSERT_EQ(SDL_PushEvent(&way.leave), 1) << SDL_GetError();
            frames(1);
            EXPECT_TRUE(window->inBackground());
            EXPECT_TRUE(audio.paused()) << "the sound stops with the game";
            {
                engine::KeyValueStore onDisk;
                ASSERT_TRUE(onDisk.open((dir.path() / "progress.db").string()));
                EXPECT_EQ(onDisk.getInt(std::string("probe.") + way.name), 7)
                    << "progress is flushed on the way out";
            }
            const float raceTime = GameplayData::RaceTime;
            frames(10);
            EXPECT_EQ(GameplayData::RaceTime, raceTime) << "the race stands still in the background";
            EXPECT_EQ(GameplayData::GameplayState, State::Racing) << "going away changes nothing";

            ASSERT_EQ(SDL_PushEvent(&way.back), 1) << SDL_GetError();
            frames(1);
            EXPECT_FALSE(window->inBackground());
            EXPECT_FALSE(audio.paused());
            EXPECT_EQ(GameplayData::GameplayState, State::Pause) << "back in front, the race pauses";
            frames(100);
            EXPECT_EQ(GameplayData::GameplayState, State::Pause);
            frames(30);  // two seconds of game time since the return
            EXPECT_EQ(GameplayData::GameplayState, State::Racing);
            EXPECT_GT(GameplayData::RaceTime, raceTime);
        }
        session.scene().sendApplicationQuit();
    }
    window.reset();
    GameplayData::reset();
}

}  // namespace

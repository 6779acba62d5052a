// The app going to the background and coming back, in the real window under a private X server:
// SDL's focus, minimise and system background events are pushed to the window of a race built
// from the shipped data. Going away flushes saved progress, the race stands still and the sound
// stops; coming back the sound plays on and the race pauses under a count-down (2, 1, GO!), resuming
// two seconds later. The window part runs in a child process on the private display (this test
// binary again, with the child's filter).
#include <SDL.h>
#include <gtest/gtest.h>

#include "game/persistence/Database.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/app/AppPaths.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/TempDir.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "frontend/GameSession.h"
#include "frontend/RaceDirector.h"
#include "frontend/Window.h"
#include "frontend/WindowedRun.h"
#include "game/core/GameplayData.h"
#include "game/persistence/Database.h"
#include "game/race/RacePauseKey.h"
#include "game/ui/UIManager.h"
#include "support/WindowCheck.h"

namespace {

namespace fs = std::filesystem;
using State = RaceState;

constexpr const char* lifecycleChild = "SLIPSTREAM_WINDOW_LIFECYCLE_CHILD";

TEST(WindowLifecycle, BackgroundAndForegroundReachTheRace) {
    window_check::runSuiteOnPrivateDisplay("slipstream-lifecycle", lifecycleChild, "WindowLifecycleOnDisplay",
                                           2);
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
    if (std::getenv(lifecycleChild) == nullptr)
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

        engine::GameObject* countDown = session.race().screens.find("cowntDown");
        ASSERT_NE(countDown, nullptr);
        const auto* countDownLabel = countDown->getComponent<engine::UILabel>();
        ASSERT_NE(countDownLabel, nullptr);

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
            EXPECT_EQ(GameplayData::RaceTime, raceTime) << "the race waits under the count-down";
            EXPECT_TRUE(countDown->activeInHierarchy());
            EXPECT_EQ(countDownLabel->text, "1");
            frames(30);  // two seconds of game time since the return
            EXPECT_EQ(GameplayData::GameplayState, State::Racing);
            EXPECT_EQ(countDownLabel->text, "GO!");
            EXPECT_GT(GameplayData::RaceTime, raceTime);
            frames(60);
            EXPECT_FALSE(countDown->activeInHierarchy()) << "gone a second after GO!";
        }
        session.scene().sendApplicationQuit();
    }
    window.reset();
    GameplayData::reset();
}

SDL_Event keyEvent(SDL_Keycode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    return e;
}

// Away and back, and the pause key, on each screen of the game and not only in a race: the
// selection, the options over it, the save-me offer and the score. Away, the game stands still
// and the screen stays; back, the same screen goes on. P holds only a running race.
TEST(WindowLifecycleOnDisplay, AwayAndThePauseKeyLeaveEveryScreenAsItWas) {
    if (std::getenv(lifecycleChild) == nullptr)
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
        Database::SaveTutorialDone(true);
        auto& director = session.addRaceDirector();
        director.autoPlay = false;  // the screens wait for the player
        director.racerFor = [](int) { return 0; };
        auto& pauseKey = session.scene().createObject("PauseKey").addComponent<RacePauseKey>();
        pauseKey.gameplay = session.race().gameplay;
        UIManager& ui = *session.race().screens.manager;
        frontend::RunOptions run;
        run.steppedClock = &clock;
        auto frames = [&](int count) {
            run.frames = count;
            ASSERT_EQ(frontend::runWindowed(session.scene(), *window, run).exitCode, 0);
        };
        auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); };
        const content::Screens& screens = session.race().screens;
        for (int i = 0; i < 600 && (!ui.IsPanelSelect() || screens.loading.panel->activeSelf()); ++i)
            frames(1);
        ASSERT_TRUE(ui.IsPanelSelect());

        // One screen: P changes nothing, away the game stands still, back it goes on as it was.
        auto checkScreen = [&](const char* name, const std::function<bool()>& stillShown) {
            SCOPED_TRACE(name);
            const State before = GameplayData::GameplayState;
            push(keyEvent(SDLK_p, true));
            frames(1);
            push(keyEvent(SDLK_p, false));
            frames(1);
            EXPECT_EQ(GameplayData::GameplayState, before) << "P holds only a running race";
            EXPECT_FALSE(pauseKey.holding());
            push(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
            frames(1);
            EXPECT_TRUE(window->inBackground());
            const float time = engine::Time::time();
            frames(20);
            EXPECT_EQ(engine::Time::time(), time) << "the game stands still while away";
            push(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
            frames(5);
            EXPECT_FALSE(window->inBackground());
            EXPECT_GT(engine::Time::time(), time) << "and goes on when back";
            EXPECT_TRUE(stillShown()) << "the same screen";
        };
        checkScreen("selection", [&] { return ui.IsPanelSelect() && !ui.IsPanelOptions(); });
        ui.OpenPanelOptions();
        frames(2);
        checkScreen("options", [&] { return ui.IsPanelOptions(); });
        ui.ClosePanelOptions();
        frames(2);

        // The race: P holds it and lets it go.
        ASSERT_TRUE(screens.find("bttPlay")->getComponent<engine::UIButton>()->click());
        for (int i = 0; i < 600 && GameplayData::GameplayState != State::Racing; ++i)
            frames(1);
        ASSERT_EQ(GameplayData::GameplayState, State::Racing);
        push(keyEvent(SDLK_p, true));
        frames(1);
        push(keyEvent(SDLK_p, false));
        frames(1);
        EXPECT_EQ(GameplayData::GameplayState, State::Pause);
        EXPECT_TRUE(pauseKey.holding());
        push(keyEvent(SDLK_p, true));
        frames(1);
        push(keyEvent(SDLK_p, false));
        frames(1);
        EXPECT_EQ(GameplayData::GameplayState, State::Racing);

        // Nobody steers: the time runs out and the save-me offer comes, then the score.
        for (int i = 0; i < 6000 && !ui.IsPanelSaveMe(); ++i)
            frames(1);
        ASSERT_TRUE(ui.IsPanelSaveMe());
        checkScreen("save-me", [&] { return ui.IsPanelSaveMe(); });
        for (int i = 0; i < 3000 && !ui.IsPanelScore(); ++i)
            frames(1);
        ASSERT_TRUE(ui.IsPanelScore());
        checkScreen("score", [&] { return ui.IsPanelScore(); });
        session.scene().sendApplicationQuit();
    }
    window.reset();
    GameplayData::reset();
}

}  // namespace

// Holding the race in the window's game, built from the shipped data on the virtual clock: the
// Escape dialog stops the game clock until it is answered, the pause key P holds the race,
// shows "Paused" and lets it go on when pressed again, and back from the background the race
// waits under a count-down.
#include <gtest/gtest.h>

#include "content/hud/DialogOverlay.h"
#include "content/hud/PauseOverlay.h"
#include "engine/app/AppPaths.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/storage/TempDir.h"
#include "engine/ui/UILabel.h"
#include "frontend/GameSession.h"
#include "frontend/ModalInput.h"
#include "frontend/RaceDirector.h"
#include "game/core/GameplayData.h"
#include "game/persistence/Database.h"
#include "game/race/RacePauseKey.h"
#include "game/racers/Player.h"

namespace {

using engine::Key;
using State = RaceState;

class RacePause : public ::testing::Test {
protected:
    void SetUp() override {
        engine::AppPaths::setDataDir(dir.path());
        engine::AppPaths::setCacheDir(dir.path() / "cache");
        engine::Random::seed(3);
        engine::Input::reset();
        GameplayData::reset();
        session = std::make_unique<frontend::GameSession>(clock);
        ASSERT_EQ(session->start({std::filesystem::path(SLIPSTREAM_RESOURCE_DIR) / "scene.json", false}),
                  std::nullopt);
        // A returning player: the tutorial was played in an earlier session.
        Database::SaveTutorialDone(true);
        auto& director = session->addRaceDirector();
        director.racerFor = [](int) { return 0; };
        director.scoreDelay = 1.0f;  // the score stays a moment before the next race
        engine::Scene& scene = session->scene();
        overlay = &content::PauseOverlay::build(scene);
        dialogs = &content::DialogOverlay::build(scene, session->services());
        pauseKey = &scene.createObject("PauseKey").addComponent<RacePauseKey>();
        pauseKey->gameplay = session->race().gameplay;
        input.setFilter({[this](Key key) { return dialogs->handleKey(key); }, nullptr});
        for (int i = 0; i < 600 && GameplayData::GameplayState != State::Racing; ++i)
            frames(1);
        ASSERT_EQ(GameplayData::GameplayState, State::Racing);
        frames(60);
    }
    void TearDown() override {
        session.reset();
        engine::Time::setTimeScale(1.0f);
        GameplayData::reset();
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            clock.advance(1.0 / 60.0);
            session->runFrame();
        }
    }
    // A key pressed and released over two frames, through the window's modal input.
    void press(Key key) {
        input.key(key, true);
        frames(1);
        input.key(key, false);
        frames(1);
    }
    static float racerZ() { return GameplayData::Player->transform().position().z; }
    bool pausedShown() const { return overlay->paused->gameObject().activeInHierarchy(); }

    TempDir dir;
    engine::VirtualClock clock;
    std::unique_ptr<frontend::GameSession> session;
    content::PauseOverlay* overlay = nullptr;
    content::DialogOverlay* dialogs = nullptr;
    RacePauseKey* pauseKey = nullptr;
    frontend::ModalInput input;
};

TEST_F(RacePause, TheQuitDialogStopsTheGameClockUntilItIsAnswered) {
    press(Key::Escape);
    ASSERT_TRUE(dialogs->showing());
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    const float raceTime = GameplayData::RaceTime, gameTime = engine::Time::time(), z = racerZ();
    frames(300);  // five seconds of "Quit?"
    EXPECT_EQ(GameplayData::RaceTime, raceTime) << "the checkpoint timer stands";
    EXPECT_EQ(engine::Time::time(), gameTime);
    EXPECT_EQ(racerZ(), z) << "the racer and the traffic stand";
    EXPECT_EQ(GameplayData::GameplayState, State::Racing);

    press(Key::N);
    EXPECT_FALSE(dialogs->showing());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    frames(30);
    EXPECT_NEAR(GameplayData::RaceTime - raceTime, 31.0f / 60.0f, 0.02f) << "and runs on once answered";
    EXPECT_GT(racerZ(), z + 5.0f);
}

TEST_F(RacePause, ThePauseKeyHoldsTheRaceAndShowsPausedUntilPressedAgain) {
    EXPECT_FALSE(pausedShown());
    press(Key::P);
    EXPECT_EQ(GameplayData::GameplayState, State::Pause);
    EXPECT_TRUE(pausedShown());
    EXPECT_EQ(overlay->paused->text, "Paused");
    const float raceTime = GameplayData::RaceTime, z = racerZ();
    frames(300);
    EXPECT_EQ(GameplayData::GameplayState, State::Pause) << "no time limit on a pause";
    EXPECT_EQ(GameplayData::RaceTime, raceTime);
    EXPECT_NEAR(racerZ(), z, 0.01f);

    press(Key::P);
    EXPECT_EQ(GameplayData::GameplayState, State::Racing);
    EXPECT_FALSE(pausedShown());
    frames(30);
    EXPECT_GT(GameplayData::RaceTime, raceTime);
    EXPECT_GT(racerZ(), z + 5.0f) << "the racer drives on";
}

TEST_F(RacePause, ThePauseKeyDoesNothingOutsideARunningRace) {
    // The time runs out: in the grace, the save-me offer and the score the key holds nothing.
    GameplayData::CheckpointTime = GameplayData::RaceTime;
    for (State state : {State::TimeOut, State::Dead, State::DeadEnd, State::Offgame}) {
        for (int i = 0; i < 2000 && GameplayData::GameplayState != state; ++i)
            frames(1);
        ASSERT_EQ(GameplayData::GameplayState, state);
        if (state == State::Offgame) break;  // the next race starts by itself
        press(Key::P);
        EXPECT_EQ(GameplayData::GameplayState, state);
        EXPECT_FALSE(pauseKey->holding());
    }
}

TEST_F(RacePause, BackFromTheBackgroundTheRaceWaitsUnderACountDownAndGoesOnAtGo) {
    engine::GameObject* countDown = session->race().screens.find("cowntDown");
    ASSERT_NE(countDown, nullptr);
    const auto* label = countDown->getComponent<engine::UILabel>();
    ASSERT_NE(label, nullptr);
    // What the window does when the app goes away and comes back (focus, minimise, the system).
    engine::Scene& scene = session->scene();
    scene.sendApplicationPause(true);
    frames(30);
    EXPECT_FALSE(countDown->activeInHierarchy()) << "nothing counts while away";
    scene.sendApplicationPause(false);
    const float raceTime = GameplayData::RaceTime, z = racerZ();

    struct Case {
        int framesSinceReturn;
        const char* shown;  // nullptr: the count-down is hidden
        bool racing;
    };
    const Case cases[] = {
        {2, "2", false},    {50, "2", false},   {70, "1", false},     {118, "1", false},
        {125, "GO!", true}, {170, "GO!", true}, {185, nullptr, true},
    };
    int ran = 0;
    for (const Case& c : cases) {
        frames(c.framesSinceReturn - ran);
        ran = c.framesSinceReturn;
        SCOPED_TRACE(c.framesSinceReturn);
        EXPECT_EQ(countDown->activeInHierarchy(), c.shown != nullptr);
        if (c.shown) {
            EXPECT_EQ(label->text, c.shown);
        }
        EXPECT_EQ(GameplayData::GameplayState, c.racing ? State::Racing : State::Pause);
        if (!c.racing) {
            EXPECT_EQ(GameplayData::RaceTime, raceTime) << "the race clock waits";
            EXPECT_NEAR(racerZ(), z, 0.01f) << "the racer waits";
        }
    }
    EXPECT_GT(GameplayData::RaceTime, raceTime);
    EXPECT_GT(racerZ(), z + 5.0f) << "the racer drives on after GO!";
}

}  // namespace

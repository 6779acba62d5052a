// The panel flow on the virtual clock with a real store file: the loading wait and its 2-second
// floor, the once-only install event, the panels through a race, the fade's frames, the count-down,
// the high-score tie, the combo group under turbo, the tutorial with no step, the lock icon and the
// night tints.
#include "game/ui/UIManager.h"

#include <gtest/gtest.h>

#include "engine/ui/TweenScale.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "game/events/EventManager.h"
#include "support/SelectionFixture.h"

namespace {

// Drives a UIManager wired to plain scene objects by raising events and advancing the virtual
// clock, then reads which objects are active and what the labels and colours hold. make() builds
// the objects, hands them to the manager and must run before a test raises an event the manager
// should answer. Tests that need several independent runs call TearDown and SetUp between rows,
// since the saved store, the clock and the scene are shared within one test.
class UIManagerTest : public testing_support::SelectionFixture {
protected:
    // The manager is left to make(), so a test can choose the daytime or subscribe to events
    // before it exists.
    void SetUp() override { SetUpWorld(3); }

    // Without a parent the object hangs under uiRoot, so uiRoot must be set before the first such
    // call; make() does that ahead of the panels.
    engine::GameObject& object(const std::string& name, engine::Transform* parent = nullptr) {
        return scene->createObject(name, parent ? parent : &uiRoot->transform());
    }
    // The panels and the widgets the flow switches, as plain objects.
    UIManager& make(GameDaytime daytime = GameDaytime::Day) {
        config.gameDaytime = daytime;
        uiRoot = &scene->createObject("UI").addComponent<engine::UIRoot>();
        // All six panels carry the same name; the flow reaches them through the fields assigned
        // below, not by a lookup.
        for (auto* p : {&load, &select, &options, &gameplay, &score, &saveMe})
            *p = &object("panel");
        lock = &object("iconLock", &select->transform());
        lock->addComponent<engine::UILabel>();
        // The scale tweens start disabled, so a tween found enabled later was started by the flow.
        lock->addComponent<engine::TweenScale>().setEnabled(false);
        shine = &object("iconLockShinning", &select->transform());
        shine->addComponent<engine::TweenScale>().setEnabled(false);
        backLock = &object("backLock", &select->transform());
        fade = &object("fade").addComponent<engine::UISprite>();
        combo = &object("groupCombo", &gameplay->transform());
        turbo = &object("turboBar", &gameplay->transform());
        coins = &object("coins", &gameplay->transform()).addComponent<engine::UILabel>();
        count = &object("cowntDown", &gameplay->transform());
        count->addComponent<engine::UILabel>();
        count->addComponent<engine::TweenScale>().setEnabled(false);
        badge = &object("newHighScore", &score->transform());
        results = &object("backResults", &score->transform()).addComponent<engine::UITexture>();
        // The callback fills the references within the call that adds the component, so the
        // manager returned is already wired.
        return scene->createObject("UIManager").addComponent<UIManager>([this](UIManager& ui) {
            ui.panelLoad = load;
            ui.panelSelect = select;
            ui.panelOptions = options;
            ui.panelGameplay = gameplay;
            ui.panelScore = score;
            ui.panelSaveMe = saveMe;
            ui.iconLock = lock;
            ui.iconLockShinning = shine;
            ui.backLock = backLock;
            ui.fadeSprite = fade;
            ui.groupCombo = combo;
            ui.turboBar = turbo;
            ui.coins = coins;
            ui.cowntDown = count;
            ui.newHighScore = badge;
            ui.backResults = results;
        });
    }
    // Reads the object's own flag and ignores its parents, so a child such as the combo group can
    // count as shown while the gameplay panel above it is closed.
    static bool shown(const engine::GameObject* o) { return o->activeSelf(); }

public:
    // Public because the tests are derived classes that name it as
    // &UIManagerTest::loadingEndedHandler, and C++ refuses a pointer to a protected member formed
    // through the base class name.
    void loadingEndedHandler(void*, EventArgs&) { endedAt = engine::Time::time(); }

protected:
    // The scene owns the objects behind these pointers. They are not usable after TearDown until
    // make() assigns new ones.
    engine::UIRoot* uiRoot = nullptr;
    engine::GameObject *load = nullptr, *select = nullptr, *options = nullptr, *gameplay = nullptr,
                       *score = nullptr, *saveMe = nullptr, *lock = nullptr, *shine = nullptr,
                       *backLock = nullptr, *combo = nullptr, *turbo = nullptr, *count = nullptr,
                       *badge = nullptr;
    engine::UISprite* fade = nullptr;
    engine::UILabel* coins = nullptr;
    engine::UITexture* results = nullptr;
    // Clock time at which LoadingEnded was raised; -1 means it has not been raised.
    float endedAt = -1.0f;
};

TEST_F(UIManagerTest, TheLoadingPanelStaysUntilLoadingIsDoneAndTwoSecondsHavePassed) {
    struct Case {
        const char* what;
        float progress;
        float reportedAt;  // seconds
        float endsAt;      // -1: never
    };
    // The end falls at the later of the report and the 2-second floor: a report at 0 s ends at 2
    // s, one at 3 s ends at 3 s. Progress of 0.9 never ends it, however long the wait.
    const Case cases[] = {
        {"complete at once", 1.0f, 0.0f, 2.0f},
        {"complete late", 1.0f, 3.0f, 3.0f},
        {"never complete", 0.9f, 0.0f, -1.0f},
    };
    for (const Case& c : cases) {
        // The end times are absolute clock readings, so each row needs a fresh world whose clock
        // starts again; the first row also replaces the one made by the test's own SetUp.
        TearDown();
        SetUp();
        endedAt = -1.0f;
        // The count is compared with this starting value, so entries from earlier rows do not
        // matter.
        const int screensBefore = logged("\"screen\":\"MainMenu_Player01\"");
        EventManager::LoadingEnded.subscribe(this, &UIManagerTest::loadingEndedHandler);
        UIManager& ui = make();
        EXPECT_TRUE(shown(load) && shown(select) && shown(score))
            << c.what << ": every panel shows at creation";
        runFor(c.reportedAt);
        EventManager::OnLoading(c.progress);
        // Reaches past the latest expected end, and gives the incomplete row 5 seconds in which it
        // must not end.
        runFor(5.0);
        // Comes before the early continue below, so no row leaves its subscription behind.
        EventManager::LoadingEnded.unsubscribe(this, &UIManagerTest::loadingEndedHandler);
        if (c.endsAt < 0) {
            EXPECT_EQ(endedAt, -1.0f) << c.what;
            EXPECT_TRUE(shown(load)) << c.what;
            continue;
        }
        // The tolerance is three frames at 60 a second.
        EXPECT_NEAR(endedAt, c.endsAt, 0.05f) << c.what;
        EXPECT_TRUE(ui.IsPanelSelect()) << c.what;
        EXPECT_FALSE(shown(load) || shown(gameplay) || shown(score) || shown(options)) << c.what;
        EXPECT_EQ(logged("\"screen\":\"MainMenu_Player01\""), screensBefore + 1) << c.what;
    }
}

TEST_F(UIManagerTest, TheInstallEventIsSentOnceAndNeverOnALaterStart) {
    make();
    EventManager::OnLoading(1.0f);
    runFor(2.5);
    EXPECT_EQ(logged("\"category\":\"Install\""), 1);
    EXPECT_EQ(logged("\"screen\":\"Loading\""), 1);
    EXPECT_EQ(logged("\"label\":\"Start_ftue\""), 2) << "LoadScreen and MainMenu before the first race";
    // A later start on the same saved progress.
    tearDownScene();
    // Calls the scene fixture's SetUp directly, because this class's own would run SetUpWorld
    // again and the second start has to find the progress saved by the first.
    SceneFixture::SetUp();
    make();
    EventManager::OnLoading(1.0f);
    runFor(2.5);
    EXPECT_EQ(logged("\"category\":\"Install\""), 1);
    // The second Loading entry proves that the later start did log, so the unchanged Install count
    // is not just silence.
    EXPECT_EQ(logged("\"screen\":\"Loading\""), 2);
}

TEST_F(UIManagerTest, APanelForEachStepOfTheRaceAndTheSaveMeOfferEvenAfterAQuickEnd) {
    UIManager& ui = make();
    EventManager::OnLoading(1.0f);
    // Just past the 2-second loading floor, so the selection panel is open and can be closed.
    runFor(2.1);
    ui.ClosePanelSelect();
    EventManager::OnStartRace(RaceSetup{});
    EXPECT_TRUE(ui.IsPanelGameplay());
    EXPECT_FALSE(ui.IsPanelSelect() || shown(turbo));
    EventManager::OnRaceDead(4.0f);
    frames(6);  // 0.1 s
    EXPECT_FALSE(ui.IsPanelSaveMe()) << "the offer waits 0.3 s";
    // The race ends 0.1 s after the death, while the offer is still pending. The 0.3 s run below
    // then brings the total to 0.4 s, past the delay.
    EventManager::OnDeadEnd();
    EXPECT_TRUE(ui.IsPanelScore());
    EXPECT_FALSE(ui.IsPanelGameplay());
    runFor(0.3);
    EXPECT_TRUE(ui.IsPanelSaveMe()) << "the delayed offer still opens, after the score panel";
    EXPECT_EQ(ui.DeadDuration(), 4.0f);
}

TEST_F(UIManagerTest, TheFadeClimbsPerFrameDuringTheWaitAndFallsAfter) {
    make();
    EXPECT_FALSE(fade->gameObject().activeSelf());
    EventManager::OnSelectToPlay(0, 1.5f);
    EXPECT_TRUE(fade->gameObject().activeSelf());
    // One step at once, one a frame after: the 67th step reaches full black.
    frames(65);
    // One immediate step and 65 frames make 66 steps: 66 x 0.015 = 0.99, just short of black.
    EXPECT_LT(fade->color.a, 1.0f);
    frames(1);
    EXPECT_GE(fade->color.a, 1.0f) << "67 steps of 0.015";
    // 66 frames, or 1.1 s, have already passed, so this runs the remaining 0.4 s of the 1.5 s
    // wait.
    runFor(1.5 - 66.0 / 60.0);
    // The peak is read here rather than taken as exactly 1, since the climb can overshoot: 67
    // steps give 1.005. The fall is then 0.01 a frame, 0.5 over 50 frames, with two frames of
    // tolerance.
    const float top = fade->color.a;
    frames(50);
    EXPECT_NEAR(fade->color.a, top - 0.5f, 0.02f);
    EXPECT_TRUE(fade->gameObject().activeSelf());
    // 110 frames of falling take off up to 1.1, enough to bring the peak down to 0.
    frames(60);
    EXPECT_FALSE(fade->gameObject().activeSelf()) << "hidden once back at 0";
}

TEST_F(UIManagerTest, TheCountDownShowsTwoOneGoAndHidesAfterThreeSeconds) {
    make();
    EventManager::OnUnSuspend();
    frame();
    auto* label = count->getComponent<engine::UILabel>();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text, "2");
    EXPECT_TRUE(shown(count));
    runFor(1.0);
    EXPECT_EQ(label->text, "1");
    runFor(1.0);
    EXPECT_EQ(label->text, "GO!");
    // With the single frame at the start this is about 2.97 s in, just before the hide; the next
    // 0.1 s crosses the 3-second mark.
    runFor(0.95);
    EXPECT_TRUE(shown(count));
    runFor(0.1);
    EXPECT_FALSE(shown(count));
    EXPECT_EQ(UIManager::generalFormat(2.5f), "2.5");
    EXPECT_EQ(UIManager::generalFormat(12.5f), "12.5");
    // A whole number prints without a decimal point, while the halves above keep theirs.
    EXPECT_EQ(UIManager::generalFormat(50.0f), "50");
}

TEST_F(UIManagerTest, ATieWithTheSavedBestShowsTheBadge) {
    UIManager& ui = make();
    Database::SaveHighscore(1234.0f);
    struct Case {
        float meters;
        bool badge;
    };
    // The lower distance sits between the two that earn the badge, so opening the panel must also
    // switch off a badge left on by the row before.
    for (const Case c : {Case{1234.0f, true}, Case{1233.5f, false}, Case{2000.0f, true}}) {
        GameplayData::TotalMeters = c.meters;
        ui.OpenPanelScore();
        EXPECT_EQ(shown(badge), c.badge) << c.meters;
    }
}

TEST_F(UIManagerTest, TurboHidesTheComboGroupUntilTheNextSlipstream) {
    make();
    EventManager::OnEnableSlipSteam();
    EXPECT_TRUE(shown(combo));
    EventManager::OnEnableTurbo();
    EXPECT_FALSE(shown(combo));
    EXPECT_TRUE(shown(turbo));
    EventManager::OnDisableTurbo();
    EXPECT_FALSE(shown(combo)) << "it stays hidden after the turbo";
    EventManager::OnEnableSlipSteam();
    EXPECT_TRUE(shown(combo));
}

TEST_F(UIManagerTest, ATutorialStateWithNoStepOnlyHidesTheCoinCounter) {
    make();
    EventManager::OnStartTutorialState(TutorialState::WaitInputLeft);
    // The label component is switched off, which is separate from the active flag of its object
    // that shown() reads.
    EXPECT_FALSE(coins->enabled());
    EXPECT_TRUE(shown(combo));
}

TEST_F(UIManagerTest, TheLockShowsOverARacerStillToBuyAndPopsOpenWhenItIsBought) {
    make();
    EventManager::OnFocusPlayer(1);
    EXPECT_TRUE(shown(lock));
    EXPECT_FALSE(shown(shine));
    EventManager::OnFocusPlayer(0);
    EXPECT_FALSE(shown(lock)) << "the free racer";
    // Focus goes back to the locked racer so that the lock is on screen when the purchase arrives.
    EventManager::OnFocusPlayer(1);
    // Exactly the price of racer 1.
    Database::SaveCoins(500);
    EventManager::OnBuyPlayerWithCoins(1);
    EXPECT_TRUE(shown(shine));
    const auto* pop = lock->getComponent<engine::TweenScale>();
    ASSERT_TRUE(pop);
    EXPECT_TRUE(pop->enabled());
    runFor(1.5);
    EXPECT_FALSE(shown(lock)) << "gone once it has popped open";
}

TEST_F(UIManagerTest, NightShowsTheLockAndScoreBacksAndAFullResultsBackdrop) {
    struct Case {
        GameDaytime daytime;
        bool backs;
        float alpha;
    };
    for (const Case c : {Case{GameDaytime::Night, true, 1.0f}, Case{GameDaytime::Day, false, 0.5f}}) {
        TearDown();
        SetUp();
        make(c.daytime);
        // The tints are read after one frame has run.
        frame();
        EXPECT_EQ(shown(backLock), c.backs);
        EXPECT_FLOAT_EQ(results->color.a, c.alpha);
    }
}

}  // namespace

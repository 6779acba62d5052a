// The race's own widgets as the shipped layouts build them, on the virtual clock and a real store
// file: the HUD's numbers and bars from GameplayData, the turbo slots, the save-me countdown and
// its hold, the score panel's count-up, the double-coins button across races, and the buttons'
// presses outside their panel's moment, pressed through the real buttons.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/ui/Screens.h"
#include "engine/core/Transform.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "game/core/GameplayData.h"
#include "game/events/EventManager.h"
#include "game/persistence/Database.h"
#include "game/racers/Player.h"
#include "game/ui/UIGameplayLabels.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIRaceButtons.h"
#include "support/SelectionFixture.h"

namespace {

using State = RaceState;

// The helpers follow the course of a race and are called in that order: raceOn(), die(), over(),
// countUp(), then a press on bttEndRace, which leads back to the selection panel. Tests that loop
// over several races must finish the whole course, or the next round starts from the wrong panel.
class RaceWidgetsTest : public testing_support::SelectionFixture {
protected:
    void SetUp() override {
        // raceOn() creates a player only while GameplayData::Player is null, so a pointer left by
        // an earlier test would be used again after its scene is gone.
        GameplayData::reset();
        SetUpWorld(1);
        std::vector<content::PanelLayout> layouts;
        const auto refused = content::Screens::readLayouts(layouts);
        ASSERT_FALSE(refused.has_value()) << *refused;
        content::Screens::build(*scene, layouts, screens);
        frames(2);
        ui = UIManager::Instance();
        ASSERT_NE(ui, nullptr);
    }
    void TearDown() override {
        SelectionFixture::TearDown();
        GameplayData::reset();
    }

    engine::GameObject* find(const char* name) const { return screens.find(name); }
    // An object inside a hidden panel counts as not shown even if it is active itself, and so does
    // a name that does not exist.
    bool shown(const char* name) const {
        engine::GameObject* o = find(name);
        return o && o->activeInHierarchy();
    }
    // A missing object or label gives a text that none of the tests expects, so the comparison
    // fails with a readable message instead of a null access.
    std::string text(const char* name) const {
        engine::GameObject* o = find(name);
        auto* l = o ? o->getComponent<engine::UILabel>() : nullptr;
        return l ? l->text : "<no label>";
    }
    // The -1 for a missing sprite lies outside the 0 to 1 range of the expected fills.
    float fill(const char* name) const {
        engine::GameObject* o = find(name);
        auto* s = o ? o->getComponent<engine::UISprite>() : nullptr;
        return s ? s->fillAmount : -1.0f;
    }
    // A press as the player makes it: the button's own click (true: the button took it; whether
    // its widget acted is for the events to tell).
    bool press(const char* name) {
        engine::GameObject* o = find(name);
        auto* b = o ? o->getComponent<engine::UIButton>() : nullptr;
        if (!b) return false;
        return b->click();
    }
    // Can be called again for each race of a test: the player is made once and then kept. The
    // durations set here, 10 s for a turbo and 2 s for a combo, are the divisors behind the fills
    // the tests expect.
    void raceOn() {
        GameplayData::GameplayState = State::Racing;
        GameplayData::TurboMax = 3;
        GameplayData::TurboDuration = 10.0f;
        if (!GameplayData::Player)
            GameplayData::Player = &scene->createObject("Player").addComponent<Player>();
        GameplayData::ComboDuration = 2.0f;
        ui->OpenPanelGameplay();
        frames(2);
    }
    // The race dies and the save-me offer opens, as the race state and the panel flow do it.
    void die(float window = 5.5f) {
        // The state changes before the event is raised, so its handlers already see a dead race.
        GameplayData::GameplayState = State::Dead;
        EventManager::OnRaceDead(window);
        runFor(0.35);
    }
    // The race is over: the score panel opens.
    void over() {
        GameplayData::GameplayState = State::DeadEnd;
        ui->OpenPanelScore();
        frame();
    }
    // Frames until the count-up raised EndScoreCounting; the totals shown on each frame.
    std::vector<std::string> countUp(int* ends = nullptr) {
        std::vector<std::string> shownTotals;
        int endings = 0;
        struct Counter {
            int* n;
            void handler(void*, EventArgs&) { ++*n; }
        } counter{&endings};
        EventManager::EndScoreCounting.subscribe(&counter, &Counter::handler);
        // The limit of 300 frames turns a count-up that does not end into a failed check on the
        // number of endings instead of a hang.
        for (int i = 0; i < 300 && endings == 0; ++i) {
            frame();
            if (shownTotals.empty() || shownTotals.back() != text("scoreTotal"))
                shownTotals.push_back(text("scoreTotal"));
        }
        // Keeps listening for a few more frames, so that an event raised twice shows up as 2 in
        // ends.
        frames(5);
        // The event was given a pointer to a local object, so it must be dropped before this
        // function returns.
        EventManager::EndScoreCounting.unsubscribe(&counter, &Counter::handler);
        if (ends) *ends = endings;
        return shownTotals;
    }

    content::Screens screens;
    UIManager* ui = nullptr;
};

TEST_F(RaceWidgetsTest, TheHudNumbersFollowTheRaceState) {
    struct Case {
        const char* what;
        float totalMeters, checkpointTime, raceTime;
        const char *score, *time;
    };
    // The clock shows CheckpointTime - RaceTime rounded up and held at 0: 20 - 7.5 = 12.5 shows
    // 13, 20 - 8 shows 12, and 20 - 21.3 = -1.3 shows 0.
    const Case cases[] = {
        {"race start", 0.0f, 30.0f, 0.0f, "0", "30\""},
        {"meters round up, seconds round up", 1234.2f, 20.0f, 7.5f, "1235", "13\""},
        {"a whole second is not rounded up", 99.0f, 20.0f, 8.0f, "99", "12\""},
        {"the deadline has passed: 0, never negative", 5000.0f, 20.0f, 21.3f, "5000", "0\""},
        {"a score below zero shows 0", -3.0f, 10.0f, 0.0f, "0", "10\""},
    };
    raceOn();
    for (const Case& c : cases) {
        GameplayData::TotalMeters = c.totalMeters;
        GameplayData::CheckpointTime = c.checkpointTime;
        GameplayData::RaceTime = c.raceTime;
        runFor(0.1);  // the score refreshes at most every 0.05 s
        EXPECT_EQ(text("scoreLb"), c.score) << c.what;
        EXPECT_EQ(text("timeLb"), c.time) << c.what;
    }
    GameplayData::GameplayState = State::Offgame;
    frame();
    EXPECT_EQ(text("timeLb"), "") << "no clock off the race";
}

TEST_F(RaceWidgetsTest, TheClockWarnsInTheLastSecondsAndSaysWhenTheTurboHoldsIt) {
    struct Case {
        const char* what;
        float left;  // seconds to the checkpoint
        bool turbo, warned, holds;
    };
    // The warning colour depends on the time left alone, while turboHold needs both a running
    // turbo and no time left. A turbo with 8 s to go shows neither.
    const Case cases[] = {
        {"plenty of time", 12.0f, false, false, false},
        {"the last seconds", 4.2f, false, true, false},
        {"a turbo with time left", 8.0f, true, false, false},
        {"the time is out but the turbo runs", -1.5f, true, true, true},
    };
    raceOn();
    engine::GameObject* clockObject = find("timeLb");
    ASSERT_NE(clockObject, nullptr);
    auto* clock = clockObject->getComponent<engine::UILabel>();
    ASSERT_NE(clock, nullptr);
    auto* widget = clockObject->getComponent<UIGameplayTime>();
    ASSERT_NE(widget, nullptr);
    for (const Case& c : cases) {
        // The race time stays at 50 and the deadline moves around it, so the last case puts the
        // deadline at 48.5, already behind the race.
        GameplayData::RaceTime = 50.0f;
        GameplayData::CheckpointTime = 50.0f + c.left;
        GameplayData::IsTurboEnabled = c.turbo;
        frame();
        // The colours are compared with the widget's own fields, so a restyled layout does not
        // break the test.
        EXPECT_EQ(clock->color, c.warned ? widget->warningColor : widget->normalColor) << c.what;
        EXPECT_EQ(shown("turboHold"), c.holds) << c.what;
    }
    // The loop ended with -1.5 s left, which the label shows as 0.
    EXPECT_EQ(text("timeLb"), "0\"");
}

TEST_F(RaceWidgetsTest, ALaneChangeFlashesTheArrowOfItsSideOnly) {
    raceOn();
    const auto alpha = [this](const char* name) {
        engine::GameObject* o = find(name);
        auto* w = o ? o->getComponent<engine::UIWidget>() : nullptr;
        return w ? w->color.a : -1.0f;
    };
    ASSERT_NE(find("feedbackLeft"), nullptr);
    ASSERT_NE(find("feedbackRight"), nullptr);
    // Taken before the key event, as the level both arrows are compared with; the right arrow is
    // expected to rest at the same alpha as the left.
    const float rest = alpha("feedbackLeft");
    EventManager::OnPlayerInputKey(InputAction::Left);
    frame();
    EXPECT_GT(alpha("feedbackLeft"), rest + 0.3f);
    EXPECT_FLOAT_EQ(alpha("feedbackRight"), rest);
    runFor(0.5);
    EXPECT_NEAR(alpha("feedbackLeft"), rest, 1e-3f) << "back at rest";
}

TEST_F(RaceWidgetsTest, ACheckpointFloatsTheSecondsItGave) {
    raceOn();
    GameplayData::RaceTime = 28.0f;
    GameplayData::CheckpointTime = 30.0f;
    // The event comes before the deadline moves, so the widget cannot know the gain while handling
    // it. It has to keep the old deadline, 30, and work out 42.5 - 30 = 12.5 on the next frame.
    EventManager::OnCheckpointCrossing();
    GameplayData::CheckpointTime = 42.5f;  // what the race state's own handler does
    frame();
    EXPECT_EQ(text("addTime"), "+12.5 s");
    // The deadline does not change after this crossing, so the difference is 0 and the earlier
    // text must stay.
    EventManager::OnCheckpointCrossing();  // a crossing that gave nothing leaves the text alone
    frame();
    EXPECT_EQ(text("addTime"), "+12.5 s");
}

TEST_F(RaceWidgetsTest, CoinsShowAFrameAfterTheCoinAndSurviveAContinue) {
    raceOn();
    EXPECT_EQ(text("coinsLb"), "0");
    // The count is already 3 when the event is raised, yet the label must still read 0 until a
    // frame has run. A widget that read the count inside its handler would be one coin behind
    // whenever it was called before the race state.
    GameplayData::Coins = 3;
    EventManager::OnTakeCoin(nullptr);
    EXPECT_EQ(text("coinsLb"), "0") << "the race state counts the coin first";
    frame();
    EXPECT_EQ(text("coinsLb"), "3");
    // After a continue the gameplay panel comes back with the race's coins.
    ui->ClosePanelGameplay();
    frame();
    // Reopening with SaveMeCount at 1 stands for a continued race, so the label must come back
    // with 3 and not with the 0 of the first opening.
    GameplayData::SaveMeCount = 1;
    ui->OpenPanelGameplay();
    frames(2);
    EXPECT_EQ(text("coinsLb"), "3");
}

TEST_F(RaceWidgetsTest, TheBarsDrainAndTheComboRunsOnTheTutorialClockDuringTheTutorial) {
    raceOn();
    GameplayData::RaceTime = 10.0f;
    GameplayData::CheckpointTime = 30.0f;
    // The crossing fixes the interval the bar drains over: 30 - 10 = 20 s. At race time 20 there
    // are 10 s left, half of it.
    EventManager::OnCheckpointCrossing();
    frames(2);
    GameplayData::RaceTime = 20.0f;
    frame();
    EXPECT_NEAR(fill("timeBar"), 0.5f, 1e-4f) << "half the interval left";

    EventManager::OnEnableTurbo();  // the panel flow shows the turbo bar
    frame();
    ASSERT_TRUE(shown("turboBarFill"));
    // The turbo was enabled at race time 20, so at 27.5 it has 2.5 of its 10 s left, a fill of
    // 0.25.
    GameplayData::RaceTime = 27.5f;
    frame();
    EXPECT_NEAR(fill("turboBarFill"), 0.25f, 1e-4f) << "7.5 s of a 10 s turbo gone";

    // The tutorial clock is switched on before the combo events, so the combo's start is taken as
    // 100 on that clock. At 101.5 there is 0.5 of 2 s left, again 0.25.
    GameplayData::TutorialActive = true;
    GameplayData::TutorialTime = 100.0f;
    EventManager::OnEnableSlipSteam();
    frame();
    ASSERT_TRUE(shown("comboBar"));
    EventManager::OnAddSlipSteam();
    GameplayData::ComboAmount = 2;
    GameplayData::TutorialTime = 101.5f;
    GameplayData::RaceTime = 0.0f;  // would fill the bar past full on race time
    frames(2);
    EXPECT_NEAR(fill("comboBar"), 0.25f, 1e-4f);
    EXPECT_EQ(text("comboLb"), "x2");
    GameplayData::ComboAmount = 0;
    frame();
    EXPECT_EQ(fill("comboBar"), 0.0f) << "an ended combo empties the bar before the group hides";
}

TEST_F(RaceWidgetsTest, TurboSlotsFillWithTheChargesAndAllRunWhileTheTurboRuns) {
    raceOn();
    // Draws the row as one character a slot: W for the running look, F for a full slot, a dot for
    // neither. W is tested first, so it wins if both objects are shown.
    const auto look = [this] {
        std::string s;
        for (int i = 0; i < 3; ++i) {
            const std::string n = std::to_string(i);
            s += shown(("turboWow" + n).c_str()) ? 'W' : shown(("turboFull" + n).c_str()) ? 'F' : '.';
        }
        return s;
    };
    EXPECT_EQ(look(), "...");
    GameplayData::TurboAmount = 2;
    // The row is read without a frame in between, here and after each event below, so the slots
    // must change inside the event's handler.
    EventManager::OnTakeTurbo(nullptr);
    EXPECT_EQ(look(), "FF.");
    // The last charge: the race state has started the turbo before the slots hear of it.
    GameplayData::TurboAmount = 0;
    GameplayData::IsTurboEnabled = true;
    EventManager::OnEnableTurbo();
    EventManager::OnTakeTurbo(nullptr);
    EXPECT_EQ(look(), "WWW") << "the last charge shows the running look, not an empty row";
    EventManager::OnTakeTurbo(nullptr);
    EXPECT_EQ(look(), "WWW") << "a charge taken during a turbo changes nothing";
    // The flag is cleared before the event, and the amount is still 0, so the row falls back to
    // empty slots.
    GameplayData::IsTurboEnabled = false;
    EventManager::OnDisableTurbo();
    EXPECT_EQ(look(), "...");
}

TEST_F(RaceWidgetsTest, TheSaveMeCountdownShowsWholeSecondsAndHoldsWhilePaused) {
    raceOn();
    die(5.5f);
    ASSERT_TRUE(ui->IsPanelSaveMe());
    struct Case {
        float deadCounter;
        const char* text;
        float fill;
    };
    // The time left is 5.5 - deadCounter, rounded down: 4.9 shows 4 and 0.5 shows 0. At 6.0 the
    // remaining -0.5 shows -1, where cutting off the fraction would give 0, and the fill stops at
    // 0.
    for (const Case c : {Case{0.0f, "5", 1.0f}, Case{0.6f, "4", 4.9f / 5.5f}, Case{5.0f, "0", 0.5f / 5.5f},
                         Case{6.0f, "-1", 0.0f}}) {
        GameplayData::DeadCounter = c.deadCounter;
        frame();
        EXPECT_EQ(text("saveMeTimerText"), c.text) << c.deadCounter;
        EXPECT_NEAR(fill("saveMeTimer"), c.fill, 1e-4f) << c.deadCounter;
    }
    GameplayData::DeadCounter = 2.0f;
    frame();
    // At 2.0 the label shows 3, from 3.5 s left. The hold freezes only what is shown: once
    // released, the label goes straight to the current counter, 5.5 - 4 = 1.5, shown as 1.
    ui->setPauseSaveMeTimer(true);
    GameplayData::DeadCounter = 4.0f;
    frames(3);
    EXPECT_EQ(text("saveMeTimerText"), "3") << "held at its last value";
    ui->setPauseSaveMeTimer(false);
    frame();
    EXPECT_EQ(text("saveMeTimerText"), "1");
}

TEST_F(RaceWidgetsTest, TheTotalCountsUpInTwentyStepsAfterHalfASecond) {
    struct Case {
        float total;
        std::vector<std::string> shown;
    };
    std::vector<std::string> thousand;
    // A total of 1000 in twenty steps moves by 50, which makes 21 values with the leading 0.
    for (int v = 0; v <= 1000; v += 50)
        thousand.push_back(std::to_string(v));
    std::vector<std::string> seven;
    // With fewer than twenty units to count the step is a whole 1, so 7 is reached in seven steps.
    for (int v = 0; v <= 7; ++v)
        seven.push_back(std::to_string(v));
    // A total of 0 still has to raise the end event once. The empty list for 999.2 means its steps
    // are not compared, only its final value, 1000 after rounding up.
    const Case cases[] = {{1000.0f, thousand}, {7.0f, seven}, {0.0f, {"0"}}, {999.2f, {}}};
    for (const Case& c : cases) {
        raceOn();
        GameplayData::TotalMeters = c.total;
        die();
        over();
        // over() has run a single frame, so the count-up is still in its opening wait and shows 0.
        EXPECT_EQ(text("scoreTotal"), "0");
        int ends = 0;
        const auto shownTotals = countUp(&ends);
        EXPECT_EQ(ends, 1) << c.total << ": EndScoreCounting once per opening";
        if (!c.shown.empty()) {
            EXPECT_EQ(shownTotals, c.shown) << c.total;
        }
        EXPECT_EQ(text("scoreTotal"), std::to_string(static_cast<int>(std::ceil(c.total))));
        // Works only because countUp() has returned: the button does not end the race while the
        // total is counting.
        ASSERT_TRUE(press("bttEndRace"));
        frames(2);
        ASSERT_TRUE(ui->IsPanelSelect());
    }
}

TEST_F(RaceWidgetsTest, TheScorePanelSlidesInTitleFirstThenLineByLine) {
    // Loading over: the slides are re-based on the laid-out places.
    EventManager::OnLoading(1.0f);
    runFor(2.5);
    ASSERT_TRUE(ui->IsPanelSelect());
    const auto at = [this](const char* name) {
        engine::GameObject* o = find(name);
        return o ? glm::vec2(o->transform().localPosition()) : glm::vec2(-9999.0f);
    };
    // Seconds since the panel opened; the title drops 60 px, each line comes 160 px from the
    // right 0.1 s after the one above it, all over 0.4 s easing out.
    struct Case {
        double t;
        float titleY, line1X, line2X, line3X;
    };
    // Each offset is its start times (1 - t / 0.4) squared, with t counted from that item's own
    // start. At 0.2 s the title is at 60 * 0.25 = 15, and line1, 0.1 s into its slide, at 160 *
    // 0.5625 = 90.
    const Case cases[] = {
        {0.0, 60.0f, 160.0f, 160.0f, 160.0f}, {0.1, 33.75f, 160.0f, 160.0f, 160.0f},
        {0.2, 15.0f, 90.0f, 160.0f, 160.0f},  {0.4, 0.0f, 10.0f, 40.0f, 90.0f},
        {0.6, 0.0f, 0.0f, 0.0f, 10.0f},       {0.8, 0.0f, 0.0f, 0.0f, 0.0f},
    };
    // The second opening checks that the slides begin again from their starting offsets and not
    // from where the first one left them.
    for (int opening = 0; opening < 2; ++opening) {
        raceOn();
        GameplayData::TotalMeters = 500.0f;
        die();
        // over() is not used because it runs a frame, and the first case needs the positions at
        // the very moment the panel opens.
        GameplayData::GameplayState = State::DeadEnd;
        ui->OpenPanelScore();
        double elapsed = 0.0;
        for (const Case& c : cases) {
            // Rounds to the nearest count because a quotient such as (0.4 - 0.2) / 0.05 may come
            // out just under 4, and cutting it off would lose a frame.
            frames(static_cast<int>(std::lround((c.t - elapsed) / 0.05)), 0.05);
            elapsed = c.t;
            EXPECT_NEAR(at("title").y, c.titleY, 0.01f) << opening << " at " << c.t;
            EXPECT_NEAR(at("line1").x, c.line1X, 0.01f) << opening << " at " << c.t;
            EXPECT_NEAR(at("line2").x, c.line2X, 0.01f) << opening << " at " << c.t;
            EXPECT_NEAR(at("line3").x, c.line3X, 0.01f) << opening << " at " << c.t;
            EXPECT_EQ(at("title").x, 0.0f);
            EXPECT_EQ(at("line1").y, 0.0f) << "a line slides sideways only";
        }
        countUp();
        ASSERT_TRUE(press("bttEndRace"));
        frames(2);
    }
}

TEST_F(RaceWidgetsTest, CoinsDoubleOncePerScoreScreenAndTheButtonReturnsAtTheNextRace) {
    // What the race state does with the event in a race (the window test runs the real one).
    struct Doubler {
        void handler(void*, EventArgs&) { GameplayData::Coins *= 2; }
    } raceState;
    EventManager::DoubleScoreCoins.subscribe(&raceState, &Doubler::handler);
    // The second race shows that hiding the button lasts for one score screen only.
    for (int race = 0; race < 2; ++race) {
        raceOn();
        GameplayData::Coins = 21;
        die();
        over();
        ASSERT_TRUE(shown("bttCoinsx2")) << race;
        EXPECT_EQ(text("scoreCoins"), "21");
        ASSERT_TRUE(press("bttCoinsx2"));  // granted at once on a desktop
        frame();
        EXPECT_EQ(GameplayData::Coins, 42) << race;
        EXPECT_EQ(text("scoreCoins"), "42");
        EXPECT_FALSE(shown("bttCoinsx2")) << "hidden after one doubling";
        // The hidden button refuses the click, so the handler above is not called again and the
        // coins stay at 42 instead of 84.
        EXPECT_FALSE(press("bttCoinsx2"));
        frame();
        EXPECT_EQ(GameplayData::Coins, 42) << "a second doubling changes nothing";
        countUp();
        ASSERT_TRUE(press("bttEndRace"));
        frames(2);
    }
    EventManager::DoubleScoreCoins.unsubscribe(&raceState, &Doubler::handler);
}

TEST_F(RaceWidgetsTest, PressesOutsideTheirPanelsMomentDoNothing) {
    int saveMes = 0, deadEnds = 0, endRaces = 0, doubles = 0;
    struct Counter {
        int* n;
        void handler(void*, EventArgs&) { ++*n; }
    } s{&saveMes}, d{&deadEnds}, e{&endRaces}, x{&doubles};
    EventManager::SaveMe.subscribe(&s, &Counter::handler);
    EventManager::DeadEnd.subscribe(&d, &Counter::handler);
    EventManager::EndRace.subscribe(&e, &Counter::handler);
    EventManager::DoubleScoreCoins.subscribe(&x, &Counter::handler);

    raceOn();
    // The widgets are fetched so that press() can be called on them directly. That skips the
    // button's click and tests the refusal inside the widget itself, even while its panel is
    // closed.
    auto* continueButton = find("bttContinue")->getComponent<UIContinueRace>();
    auto* loser = find("bttGiveUp")->getComponent<UILoser>();
    auto* doubleButton = find("bttCoinsx2")->getComponent<UICoinsx2>();
    auto* back = find("bttEndRace")->getComponent<UIEndRace>();
    EXPECT_FALSE(continueButton->press()) << "a continue while racing";
    EXPECT_FALSE(loser->press());
    EXPECT_FALSE(doubleButton->press()) << "double coins before the score panel";
    EXPECT_FALSE(back->press());

    die();
    EXPECT_FALSE(back->press()) << "back on the save-me offer";
    EXPECT_TRUE(press("bttContinue"));
    EXPECT_EQ(saveMes, 1);
    frame();
    // The accepted continue has already raised SaveMe once; a second one from a late press would
    // show in the final count.
    EXPECT_FALSE(continueButton->press()) << "a second continue once the race resumed";

    GameplayData::GameplayState = State::Dead;
    die();
    EXPECT_TRUE(press("bttGiveUp"));
    over();
    EXPECT_FALSE(continueButton->press()) << "a continue after the score panel opened";
    EXPECT_FALSE(loser->press());
    // The result is ignored because the button may take the click even though its widget does
    // nothing; the event count and the panel still being open decide.
    press("bttEndRace");
    EXPECT_EQ(endRaces, 0) << "back during the count-up";
    EXPECT_TRUE(ui->IsPanelScore());
    countUp();
    EXPECT_TRUE(press("bttEndRace"));
    // The totals cover the whole sequence: each accepted press raised its event exactly once, and
    // the refused ones raised none.
    EXPECT_EQ(saveMes, 1);
    EXPECT_EQ(deadEnds, 1);
    EXPECT_EQ(endRaces, 1);
    EXPECT_EQ(doubles, 0);

    // The four counters are locals of this test, so the static events must let go of them before
    // it returns.
    EventManager::SaveMe.unsubscribe(&s, &Counter::handler);
    EventManager::DeadEnd.unsubscribe(&d, &Counter::handler);
    EventManager::EndRace.unsubscribe(&e, &Counter::handler);
    EventManager::DoubleScoreCoins.unsubscribe(&x, &Counter::handler);
}

}  // namespace

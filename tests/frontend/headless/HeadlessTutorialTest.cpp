// The tutorial on a fresh save, through the real race the headless runner plays: the five steps
// in order, each stopping the racers and going on only at the taught input (the bot follows the
// prompts), the clock standing still and no meters counted meanwhile, the turbo step's count-down,
// the saved flag, and later races without it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "frontend/headless/HeadlessRunner.h"
#include "game/core/GameplayData.h"
#include "game/events/EventManager.h"
#include "game/persistence/Database.h"

namespace {

using frontend::HeadlessOptions;
using frontend::HeadlessRunner;

// What the tutorial raised, with the race's clock and meters at each moment.
struct TutorialWatch {
    std::vector<std::string> moments;  // "step:Left", "state:WaitInputLeft", "input:Left", "resume", ...
    // Both count the checks that found a value other than exactly zero, so one bad moment is
    // enough to fail the test.
    int clockMoved = 0, metersCounted = 0;
    int endTutorials = 0;
    bool savedAtEnd = false;
    // trying is up only while state() raises its two extra inputs; it tells input() to count them
    // instead of recording them as moments.
    bool wrongInputTried = false, trying = false;
    int triedInputs = 0;
    // The length of moments just before and just after the extra inputs. Equal lengths mean that
    // nothing was raised in answer to them.
    size_t momentsBeforeWrongInput = 0, momentsAfterWrongInput = 0;

    // Called by step() and state(), so the clock and meters are sampled at each step and state
    // change. Outside the tutorial both may grow, hence the early return.
    void check() {
        if (!GameplayData::TutorialActive) return;
        if (GameplayData::RaceTime != 0.0f) ++clockMoved;
        if (GameplayData::TotalMeters != 0.0f) ++metersCounted;
    }
    void step(void*, StartTutorialStepEventArgs& a) {
        moments.push_back("step:" + std::to_string(static_cast<int>(a.Step())));
        check();
    }
    // Records the state first and only then sends the extra inputs, so the state's own moment is
    // already part of momentsBeforeWrongInput.
    void state(void*, StartTutorialStateEventArgs& a) {
        moments.push_back("state:" + std::to_string(static_cast<int>(a.State())));
        check();
        // The first time the left step waits, a right input and an empty one come first.
        if (a.State() == TutorialState::WaitInputLeft && !wrongInputTried) {
            // Both flags go up before the inputs are raised: the handlers run inside the
            // OnPlayerInputKey calls, so input() has to see trying already set. wrongInputTried
            // keeps a later WaitInputLeft from sending the pair again.
            wrongInputTried = trying = true;
            momentsBeforeWrongInput = moments.size();
            EventManager::OnPlayerInputKey(InputAction::Right);
            EventManager::OnPlayerInputKey(InputAction::None);
            momentsAfterWrongInput = moments.size();
            trying = false;
        }
    }
    // The extra inputs leave no moment of their own, or the two lengths would differ even when the
    // tutorial rightly ignores them. Inputs after the tutorial are the bot's ordinary driving and
    // are dropped.
    void input(void*, PlayerInputKeyEventArgs& a) {
        if (trying) {
            ++triedInputs;
            return;
        }
        if (GameplayData::TutorialActive)
            moments.push_back("input:" + std::to_string(static_cast<int>(a.InputAction())));
    }
    void paused(void*, PauseEventArgs&) {
        if (GameplayData::TutorialActive) moments.push_back("pause");
    }
    void resumed(void*, EventArgs&) {
        if (GameplayData::TutorialActive) moments.push_back("resume");
    }
    void countDown(void*, TutorialCowntDownEventArgs&) { moments.push_back("countDown"); }
    // The saved flag is read inside the handler, not after the run, so it shows that the save came
    // before EndTutorial was raised.
    void ended(void*, EventArgs&) {
        ++endTutorials;
        savedAtEnd = Database::LoadTutorialDone();
        moments.push_back("end");
    }

    // The events are static and know this object by its address, so it has to stay in place from
    // here until the destructor has taken back the same pairs of object and method.
    TutorialWatch() {
        EventManager::StartTutorialStep.subscribe(this, &TutorialWatch::step);
        EventManager::StartTutorialState.subscribe(this, &TutorialWatch::state);
        EventManager::PlayerInputKey.subscribe(this, &TutorialWatch::input);
        EventManager::Pause.subscribe(this, &TutorialWatch::paused);
        EventManager::Resume.subscribe(this, &TutorialWatch::resumed);
        EventManager::TutorialCowntDown.subscribe(this, &TutorialWatch::countDown);
        EventManager::EndTutorial.subscribe(this, &TutorialWatch::ended);
    }
    ~TutorialWatch() {
        EventManager::StartTutorialStep.unsubscribe(this, &TutorialWatch::step);
        EventManager::StartTutorialState.unsubscribe(this, &TutorialWatch::state);
        EventManager::PlayerInputKey.unsubscribe(this, &TutorialWatch::input);
        EventManager::Pause.unsubscribe(this, &TutorialWatch::paused);
        EventManager::Resume.unsubscribe(this, &TutorialWatch::resumed);
        EventManager::TutorialCowntDown.unsubscribe(this, &TutorialWatch::countDown);
        EventManager::EndTutorial.unsubscribe(this, &TutorialWatch::ended);
    }
    // A copy would not be subscribed itself, yet its destructor would still try to unsubscribe it.
    TutorialWatch(const TutorialWatch&) = delete;
    TutorialWatch& operator=(const TutorialWatch&) = delete;
};

// Gives an enum value the same integer text that the handlers write, so that expected and recorded
// moments can be compared as strings.
std::string n(auto value) {
    return std::to_string(static_cast<int>(value));
}

TEST(HeadlessTutorial, AFreshSavePlaysTheFiveStepsFirstWithTheClockStillAndOnlyOnce) {
    HeadlessOptions options;
    options.sceneFile = std::filesystem::path(SLIPSTREAM_RESOURCE_DIR) / "scene.json";
    options.races = 2;
    options.seed = 7;
    HeadlessRunner runner(options);
    // Must exist before run(), because the moments are raised while the races play. It watches
    // both races, which is how a second tutorial would show up.
    TutorialWatch watch;
    ASSERT_EQ(runner.run(), 0);

    using S = TutorialState;
    using T = TutorialStep;
    const std::string left = n(InputAction::Left), right = n(InputAction::Right);
    // Each of the first four steps: blocked until the placed opponent is close, then stopped and
    // waiting for its input; the turbo step runs free once the turbo fires, then counts down.
    const std::vector<std::string> expected{"step:" + n(T::Left),
                                            "state:" + n(S::BlockInput),
                                            "state:" + n(S::WaitInputLeft),
                                            "pause",
                                            "input:" + left,
                                            "resume",
                                            "step:" + n(T::Right),
                                            "state:" + n(S::BlockInput),
                                            "state:" + n(S::WaitInputRight),
                                            "pause",
                                            "input:" + right,
                                            "resume",
                                            "step:" + n(T::SlipStream1),
                                            "state:" + n(S::BlockInput),
                                            "state:" + n(S::WaitInputLeftOrRight),
                                            "pause",
                                            "input:*",
                                            "resume",
                                            "step:" + n(T::SlipStream2),
                                            "state:" + n(S::BlockInput),
                                            "state:" + n(S::WaitInputLeftOrRight),
                                            "pause",
                                            "input:*",
                                            "resume",
                                            "step:" + n(T::Turbo),
                                            "state:" + n(S::BlockInput),
                                            "state:" + n(S::FreeInput),
                                            "countDown",
                                            "end"};
    // Inputs of the free turbo run (the bot driving) are left out; either side answers a slipstream step.
    std::vector<std::string> seen;
    // Up from the FreeInput state until the end of the tutorial. Only inputs are skipped in
    // between, so the count-down and any unexpected pause or step still reach the comparison.
    bool free = false;
    for (const std::string& m : watch.moments) {
        if (m == "state:" + n(S::FreeInput)) free = true;
        if (m == "end") free = false;
        if (free && m.starts_with("input:")) continue;
        // The first two steps give six moments each: step, two states, pause, input, resume. Their
        // inputs arrive when seen holds 4 and 10 entries and stay exact, while those of the
        // slipstream steps arrive at 16 and 22 and become "input:*". Any other input, such as
        // None, is kept as it is and fails the comparison.
        if (m == "input:" + left || m == "input:" + right)
            seen.push_back(seen.size() >= 12 ? "input:*" : m);
        else
            seen.push_back(m);
    }
    EXPECT_EQ(seen, expected);

    // Without this, a left step that never waited would leave both lengths at 0, and the
    // comparison of lengths below would pass with nothing tried.
    ASSERT_TRUE(watch.wrongInputTried);
    EXPECT_EQ(watch.triedInputs, 2);
    EXPECT_EQ(watch.momentsAfterWrongInput, watch.momentsBeforeWrongInput)
        << "a right input and an empty one at the left stop: no resume, no step";
    EXPECT_EQ(watch.clockMoved, 0) << "the race clock stands still during the tutorial";
    EXPECT_EQ(watch.metersCounted, 0) << "no meters are counted during the tutorial";
    EXPECT_EQ(watch.endTutorials, 1) << "the second race starts without it";
    EXPECT_TRUE(watch.savedAtEnd) << "the flag is saved by the end";
    ASSERT_EQ(runner.reports().size(), 2u);
    EXPECT_TRUE(runner.reports()[0].tutorial);
    EXPECT_FALSE(runner.reports()[1].tutorial);
    EXPECT_GT(runner.reports()[0].raceTime, 0.0f) << "the race clock runs once the tutorial is over";
}

}  // namespace

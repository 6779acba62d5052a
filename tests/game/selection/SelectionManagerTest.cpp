// The selection screen on the virtual clock: browsing with its ends and screen names, the choice
// and what it closes, the touch rules, the focused racer's half second, the racers' shuttles and
// the scenery ring.
#include "game/selection/SelectionManager.h"

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"
#include "game/events/EventManager.h"
#include "game/selection/SelectionInput.h"
#include "support/SelectionFixture.h"

namespace {

using engine::Input;

// Runs the selection with six racers and real input and UI systems, and records the focus and play
// events it raises. Tests drive it either through EventManager directly or through touches.
class SelectionManagerTest : public testing_support::SelectionFixture {
protected:
    void SetUp() override {
        SetUpWorld(6);
        scene->addSystem<engine::InputSystem>(*scene);
        scene->addSystem<engine::UIEventSystem>(*scene);
        Input::setScreenSize(1280, 720);
        // Subscribed before the manager starts, because its start already announces racer 0 and
        // the tests expect that event first in the list.
        EventManager::FocusPlayer.subscribe(this, &SelectionManagerTest::focusPlayerHandler);
        EventManager::SelectToPlay.subscribe(this, &SelectionManagerTest::selectToPlayHandler);
        auto& o = scene->createObject("Selection");
        // Kept inactive while it is put together, so the manager has its four scenery blocks and
        // the input component beside it when it starts.
        o.setActive(false);
        manager = &o.addComponent<SelectionManager>();
        for (int i = 0; i < 4; ++i)
            manager->selectionBlocksLand.push_back(&scene->createObject("Block"));
        o.addComponent<SelectionInput>();
        o.setActive(true);
        frame();
    }
    void TearDown() override {
        // The events keep a pointer to this fixture and would call into a destroyed object if it
        // stayed subscribed.
        EventManager::FocusPlayer.unsubscribe(this, &SelectionManagerTest::focusPlayerHandler);
        EventManager::SelectToPlay.unsubscribe(this, &SelectionManagerTest::selectToPlayHandler);
        SelectionFixture::TearDown();
    }
    // Each phase gets its own frame, so the input system sees the touch begin and end separately
    // instead of within one update.
    void tap(glm::vec2 at) {
        Input::touchBegan(0, at);
        frame();
        Input::touchEnded(0, at);
        frame();
    }
    // Where the racer's model stands now, as opposed to its fixed mark in
    // iniSelectionPositionLand.
    glm::vec3 at(int racer) const {
        return config.players[static_cast<size_t>(racer)].playerSelection->transform().position();
    }

public:
    void focusPlayerHandler(void*, FocusPlayerEventArgs& args) { focused.push_back(args.FocusedPlayer()); }
    void selectToPlayHandler(void*, SelectToPlayEventArgs& args) {
        // Each choice is appended, so a second play that slipped through would show up as an extra
        // entry; `wait` keeps just the latest time.
        chosen.push_back(args.SelectedPlayer());
        wait = args.WaitTime();
    }

protected:
    SelectionManager* manager = nullptr;
    std::vector<int> focused, chosen;
    float wait = 0.0f;
};

TEST_F(SelectionManagerTest, BrowsingStopsAtBothEndsAndAlwaysNamesTheScreen) {
    EXPECT_EQ(focused, std::vector<int>{0}) << "the start focuses racer 0";
    EventManager::OnSelectionInputKey(InputAction::Left);
    EXPECT_EQ(manager->focusedPlayer, 0);
    EXPECT_EQ(logged("\"screen\":\"MainMenu_Player01\""), 1) << "logged though the focus stayed";
    // Five of the seven steps move from racer 0 to 5 and the last two stop there. The last screen
    // is therefore logged three times: once on arrival and twice at the end.
    for (int i = 0; i < 7; ++i)
        EventManager::OnSelectionInputKey(InputAction::Right);
    EXPECT_EQ(manager->focusedPlayer, 5);
    EXPECT_EQ(focused, (std::vector<int>{0, 1, 2, 3, 4, 5})) << "no wrap-around, no focus past the end";
    EXPECT_EQ(logged("\"screen\":\"MainMenu_Player06\""), 3);
    // The number is the index plus one, padded to two digits, so index 9 gives 10 and index 0
    // gives 01. No racer of that index needs to exist.
    EXPECT_EQ(SelectionManager::screenName(9), "MainMenu_Player10");
}

TEST_F(SelectionManagerTest, AfterTheChoiceBrowsingAndASecondPlayAreIgnoredUntilTheRaceEnds) {
    EventManager::OnSelectionInputKey(InputAction::Right);
    EventManager::OnClickToPlay();
    EXPECT_EQ(chosen, std::vector<int>{1});
    EXPECT_FLOAT_EQ(wait, 1.5f);
    EventManager::OnClickToPlay();
    EventManager::OnSelectionInputKey(InputAction::Right);
    EXPECT_EQ(chosen, std::vector<int>{1});
    EXPECT_EQ(manager->focusedPlayer, 1);
    // Shorter than the announced wait of 1.5 seconds, so the sprint is seen before the race
    // starts.
    runFor(1.0);
    EXPECT_GT(at(1).z, -16.0f + 3.0f) << "the chosen racer sprints off along +Z";
    EventManager::OnStartRace(RaceSetup{});
    EXPECT_FALSE(config.players[0].playerSelection->activeSelf())
        << "the selection models go during the race";
    // Set before the event, so that whatever handles the end of the race already reads the new
    // state.
    GameplayData::GameplayState = RaceState::Offgame;
    EventManager::OnEndRace();
    EXPECT_TRUE(config.players[0].playerSelection->activeSelf());
    EXPECT_EQ(focused.back(), 1) << "the same racer is announced again";
    EXPECT_EQ(at(1), config.players[1].iniSelectionPositionLand) << "back on its mark";
    // Browsing works again, which shows that the end of the race lifts the lock set by the choice.
    EventManager::OnSelectionInputKey(InputAction::Right);
    EXPECT_EQ(manager->focusedPlayer, 2);
}

TEST_F(SelectionManagerTest, TapsOnAScreenHalfBrowseButNotInTheCornerNotHeldAndNotOnAButton) {
    // The screen is 1280 wide, so x 200 lies in the left half and 1000 in the right. Y grows
    // upwards, which puts (1200, 100) in the bottom-right corner.
    tap({200, 400});
    EXPECT_EQ(manager->focusedPlayer, 0) << "left of racer 0: nothing";
    tap({1000, 400});
    EXPECT_EQ(manager->focusedPlayer, 1);
    tap({1200, 100});
    EXPECT_EQ(manager->focusedPlayer, 1) << "the bottom-right corner never browses";
    Input::touchBegan(0, {1000, 400});
    frames(10);  // held
    Input::touchEnded(0, {1000, 400});
    frame();
    EXPECT_EQ(manager->focusedPlayer, 2) << "a held finger browses once";
    tap({200, 400});
    EXPECT_EQ(manager->focusedPlayer, 1);
    // A button under the finger takes the touch for itself.
    auto& rootObject = scene->createObject("UI");
    rootObject.addComponent<engine::UIRoot>();
    auto& buttonObject = scene->createObject("Button", &rootObject.transform());
    // Centred at 0.75 x 1280 = 960 and 0.5 x 720 = 360, exactly where the tap lands. That is in
    // the right half with racer 2 still free, so without the button the focus would move on from
    // 1.
    buttonObject.addComponent<engine::UISprite>().setAnchoredBox({0.75f, 0.5f}, {0, 0}, {200, 200});
    int clicks = 0;
    buttonObject.addComponent<engine::UIButton>().onClick = [&] { ++clicks; };
    tap({960, 360});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(manager->focusedPlayer, 1) << "the tap was the button's";
}

TEST_F(SelectionManagerTest, TheFocusedRacerWaitsHalfASecondThenRunsOutAheadWhileTheOthersShuttle) {
    EventManager::OnSelectionInputKey(InputAction::Right);
    const glm::vec3 mark = config.players[1].iniSelectionPositionLand;
    // Just short of the half second, so the focused racer must still be waiting.
    runFor(0.45);
    EXPECT_FALSE(manager->playersMoves[1].isMoving) << "no new move within half a second of the focus";
    EXPECT_TRUE(manager->playersMoves[0].isMoving) << "the others run on the spot at once";
    // Another racer sprints 8 ahead of its mark and comes slowly back, again and again.
    float farthest = -1e9f, nearest = 1e9f;
    for (int i = 0; i < 1200; ++i) {
        frame();
        farthest = std::max(farthest, at(3).z);
        // Counted only once the racer has been more than 6 ahead, so its starting position cannot
        // pass for a return. If it never sprints, `nearest` stays at 1e9 and the second check
        // fails too. Racer 3 is measured against racer 1's mark, which relies on both having the
        // same z.
        if (farthest > mark.z + 6.0f) nearest = std::min(nearest, at(3).z);
    }
    EXPECT_GT(farthest, mark.z + 6.0f) << "another racer sprints forward";
    EXPECT_LT(nearest, mark.z + 1.0f) << "and comes back to its mark";
    EXPECT_NEAR(at(1).z, mark.z + 3.5f, 0.6f) << "the focused one stays out ahead of its mark";
}

TEST_F(SelectionManagerTest, TheSceneryBlocksScrollPastInARing) {
    // The ring is 400 long, from -300 to 100, which gives each of the four blocks 100. Block 1
    // therefore starts at -200.
    EXPECT_FLOAT_EQ(manager->blockMinZ, -300.0f);
    EXPECT_FLOAT_EQ(manager->blockMaxZ, 100.0f);
    EXPECT_FLOAT_EQ(manager->selectionBlocks[1]->transform().localPosition().z, -200.0f);
    EXPECT_FLOAT_EQ(manager->selectionBlocks[1]->transform().localPosition().y, -0.05f);
    runFor(1.0);
    // The blocks move 20 units per second towards negative z.
    EXPECT_NEAR(manager->selectionBlocks[1]->transform().localPosition().z, -220.0f, 0.5f);
    runFor(0.5);
    // After 1.5 seconds block 0 has gone from -300 to -330, and a jump of the ring's length, 400,
    // puts it at 70.
    EXPECT_NEAR(manager->selectionBlocks[0]->transform().localPosition().z, 70.0f, 0.5f)
        << "the last block jumps ahead";
}

}  // namespace

// The tuning buttons on a real store file: hidden as soon as they are enabled unless the debug
// setting shows them, and each press doing its one job.
#include "game/ui/UITestButtons.h"

#include <gtest/gtest.h>

#include "engine/ui/UIButton.h"
#include "engine/ui/UISprite.h"
#include "game/events/EventManager.h"
#include "support/SelectionFixture.h"

namespace {

// Presses each tuning button through the ordinary button component and checks its effect in the
// store or in an event counter. The static UITestButton::shown decides whether a new button object
// stays active, so a test sets it before calling make. TearDown puts it back to false because a
// static value would carry over into the next test.
class TestButtonsTest : public testing_support::SelectionFixture {
protected:
    void SetUp() override { SetUpWorld(3); }
    void TearDown() override {
        UITestButton::shown = false;
        SelectionFixture::TearDown();
    }
    // B goes on last, so the sprite and the button are already on the object when the behaviour
    // arrives.
    template <class B>
    engine::GameObject& make() {
        auto& o = scene->createObject("TestButton");
        o.addComponent<engine::UISprite>();
        o.addComponent<engine::UIButton>();
        o.addComponent<B>();
        return o;
    }
    static bool click(engine::GameObject& o) { return o.getComponent<engine::UIButton>()->click(); }
};

// Counts raises of the events the race buttons send.
struct RaceEventsSeen {
    RaceEventsSeen() {
        EventManager::DeadEnd.subscribe(this, &RaceEventsSeen::deadEnd);
        EventManager::EnableTurbo.subscribe(this, &RaceEventsSeen::turbo);
    }
    ~RaceEventsSeen() {
        EventManager::DeadEnd.unsubscribe(this, &RaceEventsSeen::deadEnd);
        EventManager::EnableTurbo.unsubscribe(this, &RaceEventsSeen::turbo);
    }
    // A copy would never have subscribed, yet its destructor would unsubscribe its own address.
    RaceEventsSeen(const RaceEventsSeen&) = delete;
    RaceEventsSeen& operator=(const RaceEventsSeen&) = delete;
    void deadEnd(void*, EventArgs&) { ++deadEnds; }
    void turbo(void*, EventArgs&) { ++turbos; }
    int deadEnds = 0, turbos = 0;
};

TEST_F(TestButtonsTest, AShippedLayoutNeverShowsThem) {
    auto& o = make<UITestGetCoins>();
    EXPECT_FALSE(o.activeSelf());
}

TEST_F(TestButtonsTest, WithTheDebugSettingEachPressDoesItsJob) {
    UITestButton::shown = true;
    // Each seeded value differs from what its press must leave behind, so a button that did
    // nothing would fail its check.
    Database::SaveCoins(50);
    Database::SaveUnlockPlayer(2, true);
    Database::SaveSpeedUpgradedLevels(1, 3);
    Database::SaveTutorialDone(true);
    RaceEventsSeen seen;

    auto& coins = make<UITestGetCoins>();
    ASSERT_TRUE(coins.activeSelf());
    EXPECT_TRUE(click(coins));
    // 50 saved plus the 100 the press grants.
    EXPECT_EQ(Database::LoadCoins(), 150);
    EXPECT_TRUE(click(make<UITestResetPlayers>()));
    EXPECT_FALSE(Database::LoadUnlockPlayer(2));
    EXPECT_TRUE(click(make<UITestResetUpgrades>()));
    EXPECT_EQ(Database::LoadSpeedUpgradedLevels(1), 0);
    EXPECT_TRUE(click(make<UITestTutorial>()));
    EXPECT_FALSE(Database::LoadTutorialDone());
    EXPECT_TRUE(click(make<UITestDead>()));
    EXPECT_EQ(seen.deadEnds, 1);
    EXPECT_TRUE(click(make<UITestTurbo>()));
    EXPECT_EQ(seen.turbos, 1);
}

}  // namespace

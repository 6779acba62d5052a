// The plain race overlay: what it writes from the race state, and where its widgets sit on a
// 16:9 and a 4:3 screen.
#include "content/hud/RaceOverlay.h"

#include <gtest/gtest.h>

#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "game/core/GameplayData.h"
#include "support/SceneFixture.h"

namespace {

using State = RaceState;

// Sets the race state in the static GameplayData, runs a frame and reads back the overlay's
// labels, groups and turbo pips. The overlay takes the state up during a frame, so each change
// needs a frame() before it is checked. The state outlives a test, which is why SetUp and TearDown
// both reset it. racing() gives the usual starting point, a running race with three turbo charges,
// and shownPips picks out the pips on screen. The layout test measures in virtual units, 720 high
// at both screen sizes.
class RaceOverlayTest : public testing_support::SceneFixture {
protected:
    void SetUp() override {
        // The state is reset before the scene exists, so nothing built in it sees values from an
        // earlier test.
        GameplayData::reset();
        SceneFixture::SetUp();
        overlay = &content::RaceOverlay::build(*scene);
    }
    void TearDown() override {
        SceneFixture::TearDown();
        GameplayData::reset();
    }
    void racing() {
        GameplayData::GameplayState = State::Racing;
        GameplayData::TurboMax = 3;
    }
    // Gives the visible pips in the overlay's own order, which the layout test relies on being
    // left to right. A pip under a hidden parent does not count, so outside a race the list can be
    // empty even if the pips themselves are switched on.
    std::vector<const engine::UISprite*> shownPips() const {
        std::vector<const engine::UISprite*> shown;
        for (const engine::UISprite* pip : overlay->turboPips)
            if (pip->gameObject().activeInHierarchy()) shown.push_back(pip);
        return shown;
    }

    content::RaceOverlay* overlay = nullptr;
};

TEST_F(RaceOverlayTest, ShowsTheRaceNumbersAsTheRaceStateHasThem) {
    struct Case {
        const char* what;
        float totalMeters, checkpointTime, raceTime;
        int coins, combo;
        const char *score, *time, *comboText;
    };
    // The clock shows the checkpoint time less the race time, rounded up and held at zero: 20 -
    // 7.5 = 12.5 gives 13, 20 - 8 = 12 stays 12, and 20 - 21.3 = -1.3 gives 0. The score rounds up
    // in the same way, 1234.2 to 1235, and -3 shows as 0. A combo of 0 leaves its label empty.
    const Case cases[] = {
        {"race start", 0.0f, 30.0f, 0.0f, 0, 0, "0", "30\"", ""},
        {"meters round up, seconds round up", 1234.2f, 20.0f, 7.5f, 12, 0, "1235", "13\"", ""},
        {"a whole second is not rounded up", 99.0f, 20.0f, 8.0f, 3, 2, "99", "12\"", "x2"},
        {"the deadline has passed", 5000.0f, 20.0f, 21.3f, 40, 7, "5000", "0\"", "x7"},
        {"a score below zero shows 0", -3.0f, 10.0f, 0.0f, 0, 0, "0", "10\"", ""},
    };
    racing();
    for (const Case& c : cases) {
        GameplayData::TotalMeters = c.totalMeters;
        GameplayData::CheckpointTime = c.checkpointTime;
        GameplayData::RaceTime = c.raceTime;
        GameplayData::Coins = c.coins;
        GameplayData::ComboAmount = c.combo;
        frame();
        EXPECT_EQ(overlay->score->text, c.score) << c.what;
        EXPECT_EQ(overlay->time->text, c.time) << c.what;
        EXPECT_EQ(overlay->coins->text, std::to_string(c.coins)) << c.what;
        EXPECT_EQ(overlay->combo->text, c.comboText) << c.what;
    }
}

TEST_F(RaceOverlayTest, TheRaceNumbersShowOnlyDuringARaceAndTheResultOnceTimeIsUp) {
    // After the reset no race is running, so both groups have to be hidden.
    frame();
    EXPECT_FALSE(overlay->raceGroup->activeSelf()) << "off the race";
    EXPECT_FALSE(overlay->resultGroup->activeSelf());
    racing();
    frame();
    EXPECT_TRUE(overlay->raceGroup->activeSelf());
    EXPECT_FALSE(overlay->resultGroup->activeSelf());
    // Rounded up like the running score: 4321.5 becomes 4322.
    GameplayData::TotalMeters = 4321.5f;
    GameplayData::GameplayState = State::Dead;
    frame();
    EXPECT_TRUE(overlay->resultGroup->activeSelf());
    EXPECT_EQ(overlay->result->text, "4322 m");
    // Leaving the race hides the result as well, so it cannot linger over the menus.
    GameplayData::GameplayState = State::Offgame;
    frame();
    EXPECT_FALSE(overlay->raceGroup->activeSelf());
    EXPECT_FALSE(overlay->resultGroup->activeSelf());
}

TEST_F(RaceOverlayTest, TurboPipsCountTheChargesAndAllLightWhileTheTurboRuns) {
    racing();
    GameplayData::TurboAmount = 2;
    frame();
    auto pips = shownPips();
    ASSERT_EQ(pips.size(), 3u) << "one pip per charge a turbo needs";
    EXPECT_EQ(pips[0]->color, pips[1]->color);
    EXPECT_NE(pips[1]->color, pips[2]->color) << "two charged, one still empty";
    // Copies, not references: the next frames recolour these same sprites, and the later checks
    // need the old colours.
    const glm::vec4 charged = pips[0]->color, empty = pips[2]->color;

    GameplayData::TurboAmount = 0;  // the charges went into the turbo
    GameplayData::IsTurboEnabled = true;
    frame();
    pips = shownPips();
    // With no charges left, counting alone would paint each pip empty, so the running turbo has to
    // override the count.
    for (const engine::UISprite* pip : pips) {
        EXPECT_NE(pip->color, empty);
        EXPECT_NE(pip->color, charged) << "the running turbo has its own look";
    }

    GameplayData::IsTurboEnabled = false;
    // More charges than there are pips. The row stops at maxTurboPips, and with the turbo off and
    // the amount still 0 the pips shown are all empty again.
    GameplayData::TurboMax = 40;
    frame();
    EXPECT_EQ(shownPips().size(), static_cast<size_t>(content::RaceOverlay::maxTurboPips)) << "capped";
    for (const engine::UISprite* pip : shownPips())
        EXPECT_EQ(pip->color, empty);
}

TEST_F(RaceOverlayTest, WidgetsStayOnScreenAnchoredToTheirCornersAtTwoSizes) {
    racing();
    GameplayData::TurboMax = 5;
    frame();
    struct Screen {
        int width, height;
    };
    for (const Screen s : {Screen{1280, 720}, Screen{1024, 768}}) {
        // The height is fixed at 720 units and the width follows the screen's shape: 1280x720
        // gives 1280 units, 1024x768 gives 960. Anything anchored to the right edge therefore
        // moves between the two sizes.
        const float virtualWidth = 720.0f * static_cast<float>(s.width) / static_cast<float>(s.height);
        const auto rect = [&](const engine::UIWidget* w) { return w->rect(s.width, s.height); };
        const std::string size = std::to_string(s.width) + "x" + std::to_string(s.height);
        for (const engine::UILabel* w : {overlay->score, overlay->time, overlay->coins, overlay->combo}) {
            const engine::UIRect r = rect(w);
            EXPECT_GE(r.left(), 0.0f) << size << " " << w->name();
            EXPECT_LE(r.right(), virtualWidth) << size << " " << w->name();
            // Y grows upwards: the bottom edge is 0 and the top edge 720, so the score's bottom
            // above 600 means it sits near the top.
            EXPECT_GE(r.bottom(), 0.0f) << size << " " << w->name();
            EXPECT_LE(r.top(), 720.0f) << size << " " << w->name();
        }
        // Score at the top left, the clock in the middle, coins at the top right, in that order.
        EXPECT_LT(rect(overlay->score).left(), 60.0f) << size;
        EXPECT_NEAR(rect(overlay->time).center().x, virtualWidth * 0.5f, 0.5f) << size;
        EXPECT_GT(rect(overlay->coins).right(), virtualWidth - 60.0f) << size;
        EXPECT_LT(rect(overlay->score).right(), rect(overlay->time).left()) << size;
        EXPECT_LT(rect(overlay->time).right(), rect(overlay->coins).left()) << size;
        EXPECT_GT(rect(overlay->score).bottom(), 600.0f) << size << ": along the top edge";
        // The turbo pips: a centred row along the bottom edge, none overlapping.
        const auto pips = shownPips();
        ASSERT_EQ(pips.size(), 5u);
        // The middle of the row is halfway between the first pip's left edge and the last one's
        // right edge, whatever the pips' width and spacing.
        EXPECT_NEAR((rect(pips.front()).left() + rect(pips.back()).right()) * 0.5f, virtualWidth * 0.5f, 0.5f)
            << size;
        // Written as i + 1 < size so that an empty list could not wrap the unsigned subtraction.
        for (size_t i = 0; i + 1 < pips.size(); ++i)
            EXPECT_LT(rect(pips[i]).right(), rect(pips[i + 1]).left()) << size;
        EXPECT_LT(rect(pips.front()).top(), 80.0f) << size;
    }
}

}  // namespace

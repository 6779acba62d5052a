// The selection and upgrade widgets as the shipped layout builds them, on a real store file: the
// play button that turns into a buy button, the browse arrows at the ends, the quality bars scaled
// against the roster, the level pips with the upgrade button or the maximum mark, and the upgrade
// rows of a racer still to buy.
#include <gtest/gtest.h>

#include "content/ui/Screens.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UISprite.h"
#include "game/events/EventManager.h"
#include "game/selection/SelectionManager.h"
#include "game/ui/UIPlay.h"
#include "game/ui/UISpeedParameterPanel.h"
#include "support/SelectionFixture.h"

namespace {

class SelectionWidgetsTest : public testing_support::SelectionFixture {
protected:
    void build(int racers) {
        SetUpWorld(racers);
        std::vector<content::PanelLayout> layouts;
        const auto refused = content::Screens::readLayouts(layouts);
        ASSERT_FALSE(refused.has_value()) << *refused;
        content::Screens::build(*scene, layouts, screens);
        auto& o = scene->createObject("Selection");
        selection = &o.addComponent<SelectionManager>();
        frames(2);
    }
    void SetUp() override { build(3); }

    engine::GameObject* find(const char* name) const { return screens.find(name); }
    engine::UIButton* button(const char* name) const {
        engine::GameObject* o = find(name);
        return o ? o->getComponent<engine::UIButton>() : nullptr;
    }
    bool shown(const char* name) const {
        engine::GameObject* o = find(name);
        return o && o->activeInHierarchy();
    }
    float fill(const char* name) const {
        engine::GameObject* o = find(name);
        auto* s = o ? o->getComponent<engine::UISprite>() : nullptr;
        return s ? s->fillAmount : -1.0f;
    }
    std::string text(const char* name) const {
        engine::GameObject* o = find(name);
        auto* l = o ? o->getComponent<engine::UILabel>() : nullptr;
        return l ? l->text : "<no label>";
    }
    glm::vec4 colorOf(const std::string& name) const {
        engine::GameObject* o = find(name.c_str());
        auto* w = o ? o->getComponent<engine::UIWidget>() : nullptr;
        return w ? w->color : glm::vec4(-1.0f);
    }
    float topOf(const char* name) const {
        engine::GameObject* o = find(name);
        auto* w = o ? o->getComponent<engine::UIWidget>() : nullptr;
        return w ? w->topAnchor.absolute : -1e9f;
    }
    bool drawn(const char* arrow) const {
        engine::GameObject* o = find(arrow);
        if (!o || o->transform().children().empty()) return false;
        return o->transform().children().front()->gameObject().activeSelf();
    }
    void focus(int racer) {
        while (selection->focusedPlayer < racer)
            EventManager::OnSelectionInputKey(InputAction::Right);
        while (selection->focusedPlayer > racer)
            EventManager::OnSelectionInputKey(InputAction::Left);
        frames(2);  // the widgets refresh a frame later
    }

    content::Screens screens;
    SelectionManager* selection = nullptr;
};

TEST_F(SelectionWidgetsTest, ThePlayButtonSellsARacerGreyUntilTheCoinsSufficeThenPlays) {
    Database::SaveCoins(100);
    focus(1);
    engine::UIButton* play = button("bttPlay");
    ASSERT_TRUE(play);
    EXPECT_FALSE(shown("playLb"));
    EXPECT_TRUE(shown("buyLb") && shown("buyIcon"));
    EXPECT_EQ(text("buyLb"), "500");
    EXPECT_FALSE(play->isEnabled);
    EXPECT_EQ(play->defaultColor, glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_FALSE(play->click()) << "a press on the grey button does nothing";

    Database::SaveCoins(600);  // earned in a race; shown once the racer is focused again
    focus(0);
    focus(1);
    EXPECT_TRUE(play->isEnabled);
    EXPECT_EQ(play->defaultColor, glm::vec4(1.0f));
    EXPECT_TRUE(play->click());
    EXPECT_EQ(Database::LoadCoins(), 100);
    EXPECT_TRUE(shown("playLb")) << "bought: a play button, without focusing again";
    EXPECT_FALSE(shown("buyLb"));
    EXPECT_EQ(text("selectionCoins"), "100");
}

TEST_F(SelectionWidgetsTest, TheArrowsGoAtTheEndsOfTheRosterButStillTakePresses) {
    focus(0);
    EXPECT_FALSE(drawn("bttLeft"));
    EXPECT_TRUE(drawn("bttRight"));
    ASSERT_TRUE(button("bttRight"));
    button("bttRight")->click();
    frames(2);
    EXPECT_EQ(selection->focusedPlayer, 1);
    EXPECT_TRUE(drawn("bttLeft") && drawn("bttRight"));
    focus(2);
    EXPECT_FALSE(drawn("bttRight"));
    EXPECT_TRUE(button("bttRight")->click()) << "a press on the hidden arrow still reaches the screen";
    EXPECT_EQ(selection->focusedPlayer, 2);

    TearDown();
    build(1);
    EXPECT_FALSE(drawn("bttLeft") || drawn("bttRight")) << "a roster of one shows neither arrow";
}

TEST_F(SelectionWidgetsTest, QualityBarsAreScaledAgainstTheRosterAndFollowOnlyTheFocus) {
    // Speeds 40, 50 and 60: the range is 30 (the smallest less 10) to 60.
    focus(2);
    EXPECT_FLOAT_EQ(fill("speedQualityBar"), 1.0f) << "the fastest racer fills its bar";
    focus(0);
    EXPECT_NEAR(fill("speedQualityBar"), 10.0f / 30.0f, 1e-5f)
        << "the slowest shows the offset's share, not empty";
    config.speedUpgrade.levelDeltaSpeed = 5.0f;
    Database::SaveCoins(1000);
    frames(2);  // the button turns on a frame after the balance
    ASSERT_TRUE(button("bttUpgradeSpeed"));
    EXPECT_TRUE(button("bttUpgradeSpeed")->click());
    frames(2);
    EXPECT_EQ(config.players[0].speed.upgrade.upgradedLevels, 1);
    EXPECT_NEAR(fill("speedQualityBar"), 10.0f / 30.0f, 1e-5f)
        << "an upgrade leaves the bar until the next focus";
    focus(1);
    focus(0);
    EXPECT_GT(fill("speedQualityBar"), 10.0f / 30.0f);
}

// The panel form of the speed bar moves its panel's right edge: the shipped sheen spans 3..187 of its
// frame, so the fastest racer reveals all of it and the slowest 61 of its 184 pixels (a third).
TEST_F(SelectionWidgetsTest, TheSpeedPanelBarMovesItsRightEdgeByTheFocusedRacersShare) {
    engine::GameObject* shipped = find("speedQualityPanel");
    ASSERT_TRUE(shipped);
    auto* panel = shipped->getComponent<engine::UIPanel>();
    ASSERT_TRUE(panel && shipped->getComponent<UISpeedParameterPanel>());
    EXPECT_TRUE(panel->clipping);
    focus(2);
    EXPECT_FLOAT_EQ(panel->leftAnchor.absolute, 3.0f);
    EXPECT_FLOAT_EQ(panel->rightAnchor.absolute, 187.0f);
    focus(0);
    EXPECT_FLOAT_EQ(panel->rightAnchor.absolute, 3.0f + 61.0f);

    // A bar five pixels wide shows the rounding: halves go to the even neighbour. Its range is taken
    // on its first focus (speeds 40, 50, 60: 30 to 60) and kept; upgrades then move the values.
    auto& o = scene->createObject("SpeedBar", &shipped->transform());
    auto& bar = o.addComponent<engine::UIPanel>();
    bar.leftAnchor = {0.0f, 0.0f};
    bar.rightAnchor = {0.0f, 5.0f};
    auto& speedPanel = o.addComponent<UISpeedParameterPanel>();
    config.speedUpgrade.levelDeltaSpeed = 5.0f;
    struct Case {
        int racer, levels;
        float right;
    };
    const Case cases[] = {
        {2, 0, 5.0f},  // 60: full
        {0, 1, 2.0f},  // 45: half of 5 is 2.5, down to 2
        {1, 0, 3.0f},  // 50: 3.33
        {1, 1, 4.0f},  // 55: 4.17
        {2, 2, 5.0f},  // 70: past the largest, still a full bar and never wider
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "racer " << c.racer << ", levels " << c.levels);
        config.players[static_cast<size_t>(c.racer)].speed.upgrade.upgradedLevels = c.levels;
        FocusPlayerEventArgs args(c.racer);
        speedPanel.focusPlayerHandler(nullptr, args);
        EXPECT_FLOAT_EQ(bar.rightAnchor.absolute, c.right);
    }
    EXPECT_EQ(speedPanel.diffAnchor, 5);
    EXPECT_FLOAT_EQ(speedPanel.minValue, 30.0f);
    EXPECT_FLOAT_EQ(speedPanel.maxValue, 60.0f);
}

TEST_F(SelectionWidgetsTest, PipsButtonsAndTheMaximumMarkFollowTheLevels) {
    Database::SaveCoins(1000);
    focus(0);
    ASSERT_TRUE(button("bttUpgradeSpeed"));
    EXPECT_TRUE(shown("bttUpgradeSpeed"));
    EXPECT_FALSE(shown("maxSpeed"));
    EXPECT_EQ(text("costSpeed"), "100");
    button("bttUpgradeSpeed")->click();
    frames(2);
    EXPECT_EQ(text("costSpeed"), "200");
    button("bttUpgradeSpeed")->click();
    frames(2);
    EXPECT_FALSE(shown("bttUpgradeSpeed")) << "the last level: the mark replaces the button";
    EXPECT_TRUE(shown("maxSpeed"));
    EXPECT_EQ(Database::LoadCoins(), 700);
    // Levels 0..3 bought (start 2 + 2 bought), nothing more to reach.
    EXPECT_EQ(colorOf("speedPip3"), colorOf("speedPip0"));
    EXPECT_NE(colorOf("speedPip4"), colorOf("speedPip3"));

    const float ownedTop = topOf("upgradeRows");
    focus(1);
    EXPECT_FALSE(shown("bttUpgradeSpeed") || shown("maxSpeed")) << "a racer still to buy shows neither";
    EXPECT_FLOAT_EQ(topOf("upgradeRows"), ownedTop - 30.0f);
    EXPECT_TRUE(shown("bttUpgradeTurbo") == false);
}

}  // namespace

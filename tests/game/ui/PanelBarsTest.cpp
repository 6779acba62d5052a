// The HUD's panel bars and the distance marker on the virtual clock: the right edge of a clipping
// panel at each ratio (whole pixels, halves to even, not clamped), when each bar is full or empty,
// and the marker on the shipped gameplay layout sliding along the distance bar.
#include <gtest/gtest.h>

#include "content/ui/Screens.h"
#include "engine/storage/LogCapture.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"
#include "game/core/GameplayData.h"
#include "game/events/EventManager.h"
#include "game/racers/Player.h"
#include "game/ui/UIPanelBars.h"
#include "support/SceneFixture.h"

namespace {

TEST(PanelBarEdge, RoundsToWholePixelsWithHalvesToTheEvenNeighbour) {
    // The 2.5 and 3.5 pair rules out rounding halves up, which would turn 2.5 into 3, and cutting
    // the fraction, which would turn 3.5 into 3. Negative inputs matter because an edge is not
    // clamped: -1.5 goes to -2 as the even neighbour, -1.6 as the nearer one.
    const std::pair<float, int> cases[] = {{2.5f, 2},  {3.5f, 4},   {1.4f, 1},   {1.6f, 2},    {0.0f, 0},
                                           {-0.5f, 0}, {-1.5f, -2}, {-1.6f, -2}, {199.5f, 200}};
    for (const auto& [value, rounded] : cases)
        EXPECT_EQ(PanelBarEdge::roundEven(value), rounded) << value;
}

class PanelBarsTest : public testing_support::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // The race data is static and outlives a test, so it is reset here and again in TearDown,
        // once the scene that GameplayData::Player points into is gone.
        GameplayData::reset();
        auto& ui = scene->createObject("UI");
        ui.addComponent<engine::UIRoot>();
        uiRoot = &ui;
        player = &scene->createObject("Player").addComponent<Player>();
    }
    void TearDown() override {
        SceneFixture::TearDown();
        GameplayData::reset();
    }
    // A clipping panel whose laid-out edges sit at 10 and 210 virtual pixels from its parent's left.
    template <class Bar>
    Bar& bar(const char* name) {
        // The panel and its anchors must be in place before the bar component is added. The tests
        // read the edge straight after this call, with no frame run, and already find it full or
        // empty.
        auto& o = scene->createObject(name);
        o.transform().setParent(&uiRoot->transform());
        auto& p = o.addComponent<engine::UIPanel>();
        p.clipping = true;
        p.leftAnchor = {0.0f, 10.0f};
        p.rightAnchor = {0.0f, 210.0f};
        panels[name] = &p;
        return o.addComponent<Bar>();
    }
    // at() throws for a name that bar() did not register, so a mistyped name fails the test
    // instead of reading a null panel.
    float right(const char* name) const { return panels.at(name)->rightAnchor.absolute; }

    engine::GameObject* uiRoot = nullptr;
    Player* player = nullptr;
    std::map<std::string, engine::UIPanel*> panels;
};

TEST_F(PanelBarsTest, TheCheckpointBarDrainsFromFullAtEachCheckpointAndIsFullAgainAtTheEnd) {
    GameplayData::Player = player;
    GameplayData::RaceTime = 0.0f;
    // With RaceTime at 0 when the bar is created, the interval it drains over is the full 20 s.
    GameplayData::CheckpointTime = 20.0f;
    bar<UITimeBarPanel>("time");
    EXPECT_EQ(right("time"), 210.0f) << "full at creation";
    frames(2);
    struct Case {
        float raceTime, edge;
    };
    // 200 px over 20 s: 10 px a second; 2.5 s left is 25 px, 0.25 s left 2.5 px rounds to 2.
    const Case cases[] = {{0.0f, 210.0f},  {5.0f, 160.0f}, {17.5f, 35.0f},
                          {19.75f, 12.0f}, {20.0f, 10.0f}, {21.0f, 0.0f}};
    // Each edge is 10 + 200 * (20 - raceTime) / 20, rounded: 5 s gives 10 + 150 = 160, and 21 s
    // gives 10 - 10 = 0.
    for (const Case& c : cases) {
        GameplayData::RaceTime = c.raceTime;
        frame();
        EXPECT_EQ(right("time"), c.edge) << c.raceTime << ": past the deadline the edge passes the left one";
    }
    // No frame runs before the check, so the event itself has to refill the bar.
    EventManager::OnEndRace();
    EXPECT_EQ(right("time"), 210.0f);
}

TEST_F(PanelBarsTest, TurboComboAndDistancePanelsShowTheirRatios) {
    GameplayData::Player = player;
    GameplayData::TurboDuration = 10.0f;
    GameplayData::ComboDuration = 2.0f;
    // RaceTime is set before the bars are created because the turbo bar takes its starting moment
    // from it; a later change would count as turbo time already spent.
    GameplayData::RaceTime = 3.0f;
    auto& turbo = bar<UITurboBarPanel>("turbo");
    bar<UIComboBarPanel>("combo");
    bar<UIDistanceBarPanel>("distance");
    EXPECT_EQ(right("distance"), 10.0f) << "the distance starts empty";
    EXPECT_EQ(turbo.turboTime, 3.0f) << "the turbo began when the bar showed";
    EXPECT_EQ(right("combo"), 210.0f) << "a new combo starts full";

    // The combo needs a non-zero amount here, since an amount of 0 empties its bar whatever time
    // is left.
    GameplayData::ComboAmount = 2;
    GameplayData::CheckpointIni = 100.0f;
    GameplayData::CheckpointEnd = 300.0f;
    player->transform().setPosition({0.0f, 0.0f, 150.0f});
    GameplayData::RaceTime = 4.0f;  // 1 s into a 10 s turbo, 1 s into a 2 s combo
    frame();
    // The turbo has 9 of 10 s left, 10 + 180 = 190; the combo 1 of 2 s, 10 + 100 = 110; the player
    // is at (150 - 100) / (300 - 100) = 0.25 of the stretch, 10 + 50 = 60.
    EXPECT_EQ(right("turbo"), 190.0f);
    EXPECT_EQ(right("combo"), 110.0f);
    EXPECT_EQ(right("distance"), 60.0f) << "a quarter of the way";

    // The test leaves RaceTime and ComboAmount as they were, so the refill comes from this event
    // restarting the combo's time at 4 s.
    EventManager::OnAddSlipSteam();
    frame();
    EXPECT_EQ(right("combo"), 210.0f) << "the combo grew: full again";
    GameplayData::ComboAmount = 0;
    frame();
    EXPECT_EQ(right("combo"), 10.0f) << "no combo: empty";

    // The ratio is (50 - 100) / 200 = -0.25, which puts the edge at 10 - 50 = -40.
    player->transform().setPosition({0.0f, 0.0f, 50.0f});
    frame();
    EXPECT_EQ(right("distance"), -40.0f) << "behind the last checkpoint: not clamped";
    turbo.setEnabled(false);
    EXPECT_EQ(right("turbo"), 210.0f) << "full again once hidden";
    // The same event that fills the time bar empties the distance bar, again without waiting for a
    // frame.
    EventManager::OnEndRace();
    EXPECT_EQ(right("distance"), 10.0f);
}

// On the shipped layout: the marker's left edge from the bar's start to its end, keeping its width.
class DistanceMarkerTest : public testing_support::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        GameplayData::reset();
        std::vector<content::PanelLayout> layouts;
        const auto refused = content::Screens::readLayouts(layouts);
        // A fatal failure in SetUp keeps the test body from running, so no test works on screens
        // that were not built.
        ASSERT_FALSE(refused.has_value()) << *refused;
        content::Screens::build(*scene, layouts, screens);
        frames(2);
    }
    void TearDown() override {
        SceneFixture::TearDown();
        GameplayData::reset();
    }
    content::Screens screens;
};

TEST_F(DistanceMarkerTest, TheMarkerSlidesAlongTheDistanceBarAndStopsAtItsEnd) {
    engine::GameObject* o = screens.find("distancePos");
    ASSERT_NE(o, nullptr);
    auto* marker = o->getComponent<UIDistancePos>();
    auto* sprite = o->getComponent<engine::UISprite>();
    ASSERT_NE(marker, nullptr);
    ASSERT_NE(sprite, nullptr);
    const float width = sprite->rightAnchor.absolute - sprite->leftAnchor.absolute;
    // Start and travel are read from the marker, not written as literals, so the expectations
    // follow the layout when the bar is moved or resized.
    const float start = static_cast<float>(marker->iniLeftAnchor),
                span = static_cast<float>(marker->diffAnchor);
    // Guards the cases below: with a span near zero, a marker that does not move would pass them.
    EXPECT_GT(span, 100.0f) << "it travels the length of the bar";
    EXPECT_EQ(sprite->leftAnchor.absolute, start);

    auto& racer = scene->createObject("Player").addComponent<Player>();
    GameplayData::Player = &racer;
    GameplayData::CheckpointIni = 0.0f;
    GameplayData::CheckpointEnd = 1000.0f;
    // Pairs of player z and share of the travel. Past the end the share stays at 1, but behind the
    // start it goes negative: -100 of 1000 is -0.1.
    const std::pair<float, float> cases[] = {
        {0.0f, 0.0f}, {500.0f, 0.5f}, {1000.0f, 1.0f}, {1500.0f, 1.0f}, {-100.0f, -0.1f}};
    for (const auto& [z, share] : cases) {
        racer.transform().setPosition({0.0f, 0.0f, z});
        frame();
        // The tolerance covers an anchor rounded to a whole pixel, at most half a pixel away, plus
        // a little float error.
        EXPECT_NEAR(sprite->leftAnchor.absolute, start + share * span, 0.51f) << z;
        EXPECT_EQ(sprite->rightAnchor.absolute - sprite->leftAnchor.absolute, width) << z;
    }
    EventManager::OnEndRace();
    EXPECT_EQ(sprite->leftAnchor.absolute, start) << "back at the start";
}

// Has no set-up of its own because its tests must act before the screens are built: one starts
// capturing the log, the other edits the layouts.
class PanelBarsLayout : public testing_support::SceneFixture {};

TEST_F(PanelBarsLayout, TheShippedScreensWireTheirBarsWithoutALogLine) {
    // A bar kind the shipped layouts do not use is looked for quietly.
    std::vector<content::PanelLayout> layouts;
    ASSERT_FALSE(content::Screens::readLayouts(layouts).has_value());
    // Capture starts after the layouts are read, so the lines compared are those logged while the
    // screens are built.
    LogCapture log;
    content::Screens screens;
    content::Screens::build(*scene, layouts, screens);
    EXPECT_EQ(log.lines(), std::vector<std::string>{});
    EXPECT_NE(screens.find("distancePos")->getComponent<UIDistancePos>(), nullptr);
}

TEST_F(PanelBarsLayout, ADesignerPicksThePanelKindOfABarByItsName) {
    // The shipped HUD with its distance bar also drawn as a clipping panel.
    std::vector<content::PanelLayout> layouts;
    ASSERT_FALSE(content::Screens::readLayouts(layouts).has_value());
    // If no layout is called panelGameplay the loop adds nothing, and this flag makes the test
    // stop there rather than at a missing widget.
    bool added = false;
    for (content::PanelLayout& layout : layouts) {
        if (layout.name != "panelGameplay") continue;
        content::WidgetLayout bar;
        bar.name = "distanceBarPanel";
        bar.kind = content::WidgetKind::Panel;
        bar.clipping = true;
        // The panel is 320 - 20 = 300 px wide, so a player at 25 of 100 puts the right edge at 20
        // + 75 = 95.
        bar.left = {0.0f, 20.0f};
        bar.right = {0.0f, 320.0f};
        layout.widgets.push_back(bar);
        added = true;
    }
    ASSERT_TRUE(added);
    GameplayData::reset();
    {
        content::Screens screens;
        content::Screens::build(*scene, layouts, screens);
        engine::GameObject* o = screens.find("distanceBarPanel");
        ASSERT_NE(o, nullptr);
        ASSERT_NE(o->getComponent<UIDistanceBarPanel>(), nullptr);
        auto& racer = scene->createObject("Player").addComponent<Player>();
        GameplayData::Player = &racer;
        GameplayData::CheckpointIni = 0.0f;
        GameplayData::CheckpointEnd = 100.0f;
        racer.transform().setPosition({0.0f, 0.0f, 25.0f});
        frame();
        EXPECT_EQ(o->getComponent<engine::UIPanel>()->rightAnchor.absolute, 95.0f) << "a quarter of 300 px";
    }
    GameplayData::reset();
}

}  // namespace

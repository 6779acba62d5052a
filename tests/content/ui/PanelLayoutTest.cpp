// Panel layouts as data: the shipped files of data/ui/ read and build every widget the game wires
// (and fit both a landscape and a portrait screen), and a bad file is refused with its place.
#include "content/ui/PanelLayout.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "content/ui/PanelBuilder.h"
#include "content/ui/Screens.h"
#include "engine/app/AppPaths.h"
#include "engine/input/Input.h"
#include "engine/ui/TweenScale.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"
#include "frontend/headless/HeadlessRunner.h"
#include "support/SceneFixture.h"

namespace {

namespace fs = std::filesystem;

// Parses panel layouts, builds them under a fresh UI root and compares the resulting widgets with
// what the JSON describes. The fixture tests go from PanelLayout through build to a BuiltPanel,
// whose widgets they look up by name and measure for a given screen size. The refusal tests
// further down need no scene of their own: they stop at the parser's error text, or run the whole
// game on a damaged copy of the data.
class PanelLayoutTest : public testing_support::SceneFixture {
protected:
    // Each call creates another UI root and points root at it, so a test that builds several
    // panels must finish measuring one before it builds the next.
    content::BuiltPanel build(const content::PanelLayout& layout) {
        auto& rootObject = scene->createObject("UI");
        root = &rootObject.addComponent<engine::UIRoot>();
        root->scaling = engine::UIScaling::FitBoth;
        return content::PanelBuilder::build(*scene, rootObject.transform(), layout);
    }
    // Null until build has run, then the root of the panel built last.
    engine::UIRoot* root = nullptr;
};

TEST_F(PanelLayoutTest, TheShippedLayoutsReadAndHoldEveryWidgetTheGameWires) {
    std::vector<content::PanelLayout> layouts;
    // The result holds a message only when a file was refused; on success the layouts come back
    // through the argument.
    const auto refused = content::Screens::readLayouts(layouts);
    ASSERT_FALSE(refused.has_value()) << *refused;
    ASSERT_EQ(layouts.size(), std::size(content::Screens::files));
    // The order must match Screens::files, because the loop compares by position and the builds
    // below pick panels by index: 1 is the selection, 2 the options, 7 the best scores and 8 the
    // tuning panel.
    const char* panels[] = {"panelLoad",   "panelSelect", "panelOptions",    "panelGameplay", "panelScore",
                            "panelSaveMe", "overlay",     "panelBestScores", "panelTuning"};
    ASSERT_EQ(layouts.size(), std::size(panels));
    for (size_t i = 0; i < layouts.size(); ++i)
        EXPECT_EQ(layouts[i].name, panels[i]) << content::Screens::files[i];

    const content::BuiltPanel selection = build(layouts[1]);
    // Names ending in a number come from numbered rows, so asking for speedPip9 also shows that
    // the row reaches at least that index.
    for (const char* name : {"bttPlay",
                             "playLb",
                             "buyLb",
                             "buyIcon",
                             "bttLeft",
                             "bttRight",
                             "selectionCoins",
                             "iconLock",
                             "iconLockShinning",
                             "backLock",
                             "bttBuyLocked",
                             "upgradeRows",
                             "bttUpgradeSpeed",
                             "bttUpgradeTurbo",
                             "bttUpgradeCombo",
                             "bttUpgradeHit",
                             "costSpeed",
                             "maxHit",
                             "speedPip9",
                             "hitPip0",
                             "speedQualityBar",
                             "strengthQualityBar",
                             "bttOptions",
                             "bttCrossPromotion",
                             "giftArea",
                             "bttGift"})
        EXPECT_TRUE(selection.byName.contains(name)) << name;
    // Having the name is not enough for these: get looks for the button component on the widget,
    // which a plain sprite would lack.
    for (const char* button : {"bttPlay", "bttLeft", "bttRight", "bttUpgradeSpeed", "bttBuyLocked",
                               "bttOptions", "bttCrossPromotion", "bttGift"})
        EXPECT_TRUE(selection.get<engine::UIButton>(button)) << button << " presses";
    // The lock is a label drawn from the icon glyphs rather than a sprite, hence the check of its
    // icons flag.
    const auto* lock = selection.get<engine::UILabel>("iconLock");
    ASSERT_TRUE(lock);
    EXPECT_TRUE(lock->icons);
    EXPECT_TRUE(selection.get<engine::TweenScale>("iconLock")) << "the lock pops open";

    // Every button lies inside the screen, in landscape and in portrait.
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{720, 1280}, std::pair{1920, 1080}}) {
        // The limits are asked of the root for each size, since the edges of the buttons are
        // compared in virtual units and not in raw screen pixels.
        const engine::UIRect screen = root->virtualRect(w, h);
        for (const auto& [name, object] : selection.byName) {
            // Sprites and labels may reach past the edges; the rule here covers just the widgets
            // that carry a button.
            if (!object->getComponent<engine::UIButton>()) continue;
            const auto* widget = object->getComponent<engine::UIWidget>();
            ASSERT_TRUE(widget);
            // The rectangle is worked out for the size passed in, so the three screens can be
            // tried without running a frame between them.
            const engine::UIRect r = widget->rect(w, h);
            EXPECT_GE(r.left(), screen.left()) << name << " at " << w << "x" << h;
            EXPECT_LE(r.right(), screen.right()) << name << " at " << w << "x" << h;
            EXPECT_GE(r.bottom(), screen.bottom()) << name << " at " << w << "x" << h;
            EXPECT_LE(r.top(), screen.top()) << name << " at " << w << "x" << h;
        }
    }
    const content::BuiltPanel options = build(layouts[2]);
    for (const char* name :
         {"backOptions", "bttFacebook", "bttSound", "bttLeaderboard", "bttRateUs", "bttCloseOptions"})
        EXPECT_TRUE(options.byName.contains(name)) << name;
    const content::BuiltPanel board = build(layouts[7]);
    for (const char* name : {"bestScoreRank0", "bestScoreValue4", "bestScoresEmpty", "bttCloseBestScores"})
        EXPECT_TRUE(board.byName.contains(name)) << name;
    const content::BuiltPanel tuning = build(layouts[8]);
    for (const char* name : {"bttTestGetCoins", "bttTestResetUpgrades", "bttTestResetPlayers",
                             "bttTestTutorial", "bttTestAds", "bttTestTurbo", "bttTestDead", "testSpeedLevel",
                             "testTurboLevel", "testComboLevel", "testHitLevel"})
        EXPECT_TRUE(tuning.byName.contains(name)) << name;
}

TEST_F(PanelLayoutTest, RepeatsAnchorsToOtherWidgetsTweensAndButtonsBuildAsDescribed) {
    // "back" ties its right edge to "pip2", a name that exists only once the repeat has been
    // expanded. The target therefore has to be resolved against the generated copies, not against
    // the names written in the file.
    const auto read = content::PanelLayout::parse(R"({
      "panel": "panelTest", "depth": 10,
      "widgets": [
        {"name": "pip", "kind": "sprite", "box": {"at": [0, 0], "offset": [20, 20], "size": [10, 10]},
         "repeat": {"count": 3, "step": [15, 0]}},
        {"name": "back", "kind": "sprite", "left": [0, 5], "right": {"relative": 1, "absolute": 4, "target": "pip2"},
         "bottom": [0, 0], "top": [0, 40], "color": [0.2, 0.4, 0.6, 1], "button": {"focusOrder": 3},
         "tweens": [{"kind": "scale", "from": [1, 1, 1], "to": [2, 2, 1], "duration": 0.5, "style": "pingPong"}]}
      ]})",
                                                  "test.json");
    ASSERT_TRUE(read.ok()) << read.error;
    const content::BuiltPanel panel = build(*read.layout);
    // A repeat of three yields names numbered from zero, so the last one is pip2.
    ASSERT_TRUE(panel.byName.contains("pip0") && panel.byName.contains("pip2"));
    const auto* pip = panel.get<engine::UISprite>("pip2");
    const auto* back = panel.get<engine::UISprite>("back");
    ASSERT_TRUE(pip && back);
    // The third copy is shifted by two steps: 20 + 2 * 15 = 50.
    EXPECT_FLOAT_EQ(pip->rect(1280, 720).center().x, 50.0f);
    // The pip is 10 wide around 50, so its right edge is 55; relative 1 picks that edge and the
    // absolute part adds 4.
    EXPECT_FLOAT_EQ(back->rect(1280, 720).right(), 55.0f + 4.0f);
    // The widget gives no depth of its own, so it shows the 10 set on the panel.
    EXPECT_EQ(back->depth, 10);
    auto* button = panel.get<engine::UIButton>("back");
    ASSERT_TRUE(button);
    EXPECT_EQ(button->focusOrder, 3);
    EXPECT_EQ(button->defaultColor, glm::vec4(0.2f, 0.4f, 0.6f, 1)) << "a button keeps its widget's colour";
    auto* tween = panel.get<engine::TweenScale>("back");
    ASSERT_TRUE(tween);
    EXPECT_FALSE(tween->enabled()) << "a tween waits to be restarted unless it plays on start";
    EXPECT_EQ(tween->style, engine::TweenStyle::PingPong);
}

// A widget with a "portrait" place takes it on an upright screen and its wide place back when the
// screen turns again; an anchor the game moves in between stays until the next turn.
TEST_F(PanelLayoutTest, AnUprightScreenTakesThePortraitPlaces) {
    // "play" replaces its box and font size when upright, while "row" replaces its bottom edge
    // alone. Together they cover a full change of place and a partial one that has to be merged
    // with the wide edges.
    const auto read = content::PanelLayout::parse(R"({
      "panel": "panelTest",
      "widgets": [
        {"name": "play", "kind": "label", "text": "PLAY", "fontSize": 40,
         "box": {"at": [1, 0], "offset": [-175, 75], "size": [300, 100]},
         "portrait": {"box": {"at": [0.5, 0], "offset": [0, 85], "size": [380, 110]}, "fontSize": 48}},
        {"name": "row", "kind": "sprite", "left": [0, 0], "right": [1, 0], "bottom": [1, -54], "top": [1, -8],
         "portrait": {"bottom": [1, -104]}, "repeat": {"count": 2, "step": [0, -60]}}
      ]})",
                                                  "test.json");
    ASSERT_TRUE(read.ok()) << read.error;
    // Set before the build so that the panel starts out on a wide screen.
    engine::Input::setScreenSize(1280, 720);
    const content::BuiltPanel panel = build(*read.layout);
    // The virtual width follows the screen width at each turn, so the expected rectangles can be
    // worked out directly from 1280 or 720.
    root->manualWidth = 1280;
    auto* play = panel.get<engine::UILabel>("play");
    auto* row1 = panel.get<engine::UISprite>("row1");
    ASSERT_TRUE(play && row1);
    frame();
    // The centre is (1280 - 175, 75) = (1105, 75); taking off half of 300 x 100 leaves (955, 25).
    EXPECT_EQ(play->rect(1280, 720), (engine::UIRect{955, 25, 300, 100}));
    EXPECT_FLOAT_EQ(play->fontSize, 40.0f);

    engine::Input::setScreenSize(720, 1280);
    root->manualWidth = 720;
    // The new place is taken during a frame, so the rectangles are not read before one has run.
    frame();
    // Half of 720 puts the centre at (360, 85); taking off half of 380 x 110 leaves (170, 30).
    EXPECT_EQ(play->rect(720, 1280), (engine::UIRect{170, 30, 380, 110}));
    EXPECT_FLOAT_EQ(play->fontSize, 48.0f);
    // row1 is the second copy and so one step of -60 down: 1280 - 104 - 60 = 1116, where the wide
    // offset of -54 would give 1166.
    EXPECT_FLOAT_EQ(row1->rect(720, 1280).bottom(), 1280.0f - 104.0f - 60.0f)
        << "the repeat steps the upright edges too";
    EXPECT_FLOAT_EQ(row1->rect(720, 1280).top(), 1280.0f - 8.0f - 60.0f)
        << "an edge not given stays the wide one";

    play->leftAnchor.relative = 0.25f;  // the game moves it
    // The screen size is unchanged here, so this frame must not write the portrait anchors over
    // the moved one.
    frame();
    EXPECT_FLOAT_EQ(play->leftAnchor.relative, 0.25f) << "no turn, nothing put back";
    engine::Input::setScreenSize(1280, 720);
    root->manualWidth = 1280;
    frame();
    // Turning back restores the complete wide place, which also discards the anchor moved while
    // the screen was upright.
    EXPECT_EQ(play->rect(1280, 720), (engine::UIRect{955, 25, 300, 100}));
    EXPECT_FLOAT_EQ(play->fontSize, 40.0f);
}

TEST(PanelLayoutRefusal, ABadFileIsRefusedWithItsPlace) {
    // One bad layout: what names it in a failure, text is the file's content and message is a part
    // that the error must contain.
    struct Case {
        const char* what;
        const char* text;
        const char* message;
    };
    // Indices in the messages count from zero, so widgets[1] is the second widget and color[1] the
    // second channel, the one holding 2. Where a message here leaves out the path, as for anchors
    // that depend on themselves, the test pins the reason and not the place.
    const Case cases[] = {
        {"an unknown widget kind", R"({"panel": "p", "widgets": [{"name": "a", "kind": "slider"}]})",
         "t.json: widgets[0].kind: unknown value \"slider\""},
        {"an unknown key",
         R"({"panel": "p", "widgets": [{"name": "a", "kind": "sprite", "colour": [1, 1, 1, 1]}]})",
         "t.json: widgets[0].colour: unknown key (did you mean \"color\"?)"},
        {"an anchor target that is not there",
         R"({"panel": "p", "widgets": [{"name": "a", "kind": "sprite", "left": {"target": "b"}}]})",
         "t.json: widgets[0].left.target: no widget named \"b\" in this file"},
        {"anchors that depend on themselves",
         R"({"panel": "p", "widgets": [{"name": "a", "kind": "sprite", "left": {"target": "b"}},
                                        {"name": "b", "kind": "sprite", "right": {"target": "a"}}]})",
         "depend on themselves"},
        {"an unknown tween field",
         R"({"panel": "p", "widgets": [{"name": "a", "kind": "sprite", "tweens": [{"kind": "color", "speed": 2}]}]})",
         "t.json: widgets[0].tweens[0].speed: unknown key"},
        {"an unknown tween kind",
         R"({"panel": "p", "widgets": [{"name": "a", "kind": "sprite", "tweens": [{"kind": "rotation"}]}]})",
         "t.json: widgets[0].tweens[0].kind: unknown value \"rotation\""},
        {"a name given twice",
         R"({"panel": "p", "widgets": [{"name": "a", "kind": "sprite"}, {"name": "a", "kind": "label"}]})",
         "t.json: widgets[1].name: the name \"a\" is used twice"},
        {"an unknown icon", R"({"panel": "p", "widgets": [{"name": "a", "kind": "icon", "icon": "cion"}]})",
         "t.json: widgets[0].icon: unknown icon \"cion\" (did you mean \"coin\"?)"},
        {"a colour out of range",
         R"({"panel": "p", "widgets": [{"name": "a", "kind": "sprite", "color": [1, 2, 1, 1]}]})",
         "t.json: widgets[0].color[1]: a colour channel lies in 0..1, found 2"},
        {"a widget without a name", R"({"panel": "p", "widgets": [{"kind": "sprite"}]})",
         "t.json: widgets[0]"},
        {"no widget list", R"({"panel": "p"})", "t.json"},
        {"an upright place that is no object",
         R"({"panel": "p", "widgets": [{"name": "a", "kind": "sprite", "portrait": [0, 1]}]})",
         "t.json: widgets[0].portrait: expected an object of edges for an upright screen"},
        {"an unknown key in an upright place",
         R"({"panel": "p", "widgets": [{"name": "a", "kind": "sprite", "portrait": {"color": [1, 1, 1, 1]}}]})",
         "t.json: widgets[0].portrait.color: unknown key"},
        {"a font size for a sprite upright",
         R"({"panel": "p", "widgets": [{"name": "a", "kind": "sprite", "portrait": {"fontSize": 20}}]})",
         "t.json: widgets[0].portrait.fontSize: only a label or an icon has a font size"},
        {"an upright box and edges at once",
         R"({"panel": "p", "widgets": [{"name": "a", "kind": "sprite",
             "portrait": {"box": {"size": [1, 1]}, "left": [0, 0]}}]})",
         "give one of \"box\", \"stretch\" or edges, not several"},
        {"an upright anchor target that is not there",
         R"({"panel": "p", "widgets": [{"name": "a", "kind": "sprite", "portrait": {"left": {"target": "b"}}}]})",
         "no widget named \"b\" in this file"},
        {"not JSON", R"({"panel": )", "t.json: not valid JSON"},
    };
    for (const Case& c : cases) {
        const auto read = content::PanelLayout::parse(c.text, "t.json");
        // EXPECT lets the loop go on after a failure, so one run shows each case that went wrong.
        EXPECT_FALSE(read.ok()) << c.what;
        EXPECT_NE(read.error.find(c.message), std::string::npos) << c.what << ": " << read.error;
    }
}

TEST(PanelLayoutRefusal, AGameWithABadLayoutFileDoesNotStart) {
    // The whole game on a copy of data/ whose options layout names a widget kind nobody knows.
    const fs::path dir = fs::temp_directory_path() / ("slipstream-layout-" + std::to_string(::getpid()));
    // The folder name holds the process id, which can come round again. Leftover files would make
    // the copy below fail, since it is not told to overwrite.
    fs::remove_all(dir);
    fs::copy(fs::path(SLIPSTREAM_RESOURCE_DIR), dir, fs::copy_options::recursive);
    {
        // The inner block closes the stream, so the text is on disk before the layouts are read.
        std::ofstream out(dir / "ui" / "options.json");
        out << R"({"panel": "panelOptions", "widgets": [{"name": "x", "kind": "knob"}]})";
    }
    std::vector<content::PanelLayout> layouts;
    // Reading the folder directly first shows that the refusal comes from the knob and names its
    // file; the run further down only yields an exit code.
    const auto refused = content::Screens::readLayouts(layouts, dir / "ui");
    ASSERT_TRUE(refused.has_value());
    EXPECT_NE(refused->find("options.json: widgets[0].kind: unknown value \"knob\""), std::string::npos)
        << *refused;

    // The resource directory is shared by the whole process, so it has to be set back before this
    // test ends or later tests would read the damaged copy.
    engine::AppPaths::setResourceDir(dir);
    frontend::HeadlessOptions options;
    options.sceneFile = dir / "scene.json";
    // A refused layout must end the run with exit code 1. EXPECT rather than ASSERT keeps the
    // restoring and the removal below running even when the code differs.
    EXPECT_EQ(frontend::HeadlessRunner(options).run(), 1);
    engine::AppPaths::setResourceDir(SLIPSTREAM_RESOURCE_DIR);
    fs::remove_all(dir);
}

}  // namespace

// The shipped panels at the screen sizes players bring, upright and wide: the known-screen choice of
// data/ui/screens.json and its virtual size, and every screen (loading, selection, options, the race
// HUD, save-me, score) keeping the layout rules of LayoutCheck: on screen, no overlap, touch margins
// and a finger's square (9 mm of glass) around every button.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/ui/LayoutCheck.h"
#include "content/ui/ScreenAdaptation.h"
#include "content/ui/Screens.h"
#include "engine/app/AppPaths.h"
#include "engine/input/Input.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UIWidget.h"
#include "game/screen/UIAdjustCollider.h"
#include "game/ui/UIBestScores.h"
#include "game/ui/UIGift.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITestButtons.h"
#include "support/SelectionFixture.h"

namespace {

struct ScreenCase {
    int w, h;
    const char* device;  // the entry of data/ui/screens.json it is taken for
    int virtualWidth, virtualHeight;
};

// The six screens players bring (a 5" phone, a 6.5" phone and a 10" tablet upright; desktop windows
// at 96 dpi), then others the list also knows: a phone and tablets lying wide, and a window size of
// no entry of its own.
const ScreenCase screenCases[] = {
    {720, 1280, "Phone9x16", 720, 1280},     {1080, 2400, "Phone9x20", 720, 1600},
    {1600, 2560, "Tablet10x16", 800, 1280},  {1280, 720, "Desktop720p", 1280, 720},
    {1920, 1080, "Desktop1080p", 1280, 720}, {800, 600, "Desktop4x3", 1280, 960},
    {1536, 2048, "iPadUpright", 960, 1280},  {2048, 1536, "iPad", 1280, 960},
    {2560, 1600, "Tablet16x10", 1280, 800},  {1366, 768, "Desktop720p", 1280, 720},
};

class ScreenLayoutTest : public testing_support::SelectionFixture,
                         public ::testing::WithParamInterface<ScreenCase> {
protected:
    void SetUp() override {
        SetUpWorld(3);
        // Every control a build can show is laid out: the gift waiting, the tuning column on.
        Database::SaveGiftRaces(UIGift::racesPerGift);
        UITestButton::shown = true;
        const ScreenCase& c = GetParam();
        engine::Input::setScreenSize(c.w, c.h);
        std::vector<content::PanelLayout> layouts;
        const auto refused = content::Screens::readLayouts(layouts);
        ASSERT_FALSE(refused.has_value()) << *refused;
        auto devices = content::ScreenDevices::loadFile(engine::AppPaths::resource("ui") /
                                                        content::ScreenAdaptation::file);
        ASSERT_TRUE(devices.ok()) << devices.error;
        content::Screens::build(*scene, layouts, screens);
        content::ScreenAdaptation::build(*scene, screens, *devices.data, adaptation);
        frames(2);
    }

    void TearDown() override {
        UITestButton::shown = false;
        SelectionFixture::TearDown();
    }

    // The shown panels keep every layout rule: on screen, apart, margins, a finger's square each.
    void checkLayout(const char* screenName, std::initializer_list<const char*> expectedPanels) {
        const ScreenCase& c = GetParam();
        const content::LayoutSnapshot snap =
            content::LayoutCheck::take(screens, *adaptation.resolution, c.w, c.h);
        for (const char* panel : expectedPanels)
            EXPECT_NE(std::find(snap.panels.begin(), snap.panels.end(), panel), snap.panels.end())
                << screenName << ": " << panel << " is not shown";
        int buttons = 0;
        for (const content::LaidOutWidget& w : snap.widgets)
            if (w.button && !w.covered) ++buttons;
        // The loading screen and the race HUD have nothing to press.
        if (std::string(screenName) != "race" && std::string(screenName) != "loading") {
            EXPECT_GT(buttons, 0) << screenName << ": no button to press";
        }
        std::string all;
        for (const std::string& p : snap.problems)
            all += "\n  " + p;
        EXPECT_TRUE(snap.problems.empty())
            << screenName << " at " << c.w << "x" << c.h << " (" << snap.millimetresPerVirtualPixel
            << " mm per virtual pixel):" << all;
    }

    content::Screens screens;
    content::ScreenAdaptation adaptation;
};

TEST_P(ScreenLayoutTest, TheKnownScreenSetsTheVirtualSize) {
    const ScreenCase& c = GetParam();
    ASSERT_TRUE(adaptation.resolution->hasDevice());
    EXPECT_EQ(adaptation.resolution->GetDevice().name, c.device);
    const auto* root = screens.root->getComponent<engine::UIRoot>();
    ASSERT_NE(root, nullptr);
    EXPECT_NEAR(root->virtualWidth(c.w, c.h), c.virtualWidth, 1.0f);
    EXPECT_NEAR(root->virtualHeight(c.w, c.h), c.virtualHeight, 1.0f);
}

TEST_P(ScreenLayoutTest, LoadingAndSelectionAndOptionsKeepTheLayoutRules) {
    checkLayout("loading", {"panelLoad"});
    screens.manager->OpenPanelSelect();
    frames(3);
    checkLayout("selection", {"panelSelect"});
    screens.manager->OpenPanelOptions();
    frames(3);
    checkLayout("selection with options", {"panelSelect", "panelOptions"});
}

TEST_P(ScreenLayoutTest, TheGiftAndTheTuningColumnShowBesideTheSelection) {
    screens.manager->OpenPanelSelect();
    frames(3);
    for (const char* name : {"bttGift", "bttCrossPromotion", "bttTestGetCoins", "testHitLevel"})
        EXPECT_TRUE(screens.find(name)->activeInHierarchy()) << name;
}

TEST_P(ScreenLayoutTest, TheBestScoresPanelKeepsItsBackButtonOnScreen) {
    screens.manager->OpenPanelSelect();
    screens.manager->OpenPanelOptions();
    ASSERT_NE(screens.bestScoresBoard, nullptr);
    screens.bestScoresBoard->show({9000, 7000, 5000, 3000, 1000});
    frames(3);
    checkLayout("best scores", {"panelBestScores"});
    EXPECT_TRUE(content::Screens::goBack(screens.manager, screens.bestScoresBoard));
    EXPECT_FALSE(screens.bestScoresBoard->isShown());
    EXPECT_TRUE(screens.manager->IsPanelOptions()) << "one screen at a time";
}

TEST_P(ScreenLayoutTest, RaceSaveMeAndScoreKeepTheLayoutRules) {
    screens.manager->OpenPanelGameplay();
    frames(3);
    checkLayout("race", {"panelGameplay"});
    screens.manager->OpenPanelSaveMe();
    frames(3);
    checkLayout("save-me", {"panelSaveMe"});
    screens.manager->OpenPanelScore();
    frames(3);
    checkLayout("score", {"panelScore"});
}

TEST_P(ScreenLayoutTest, BackClosesTheOptionsAndThenHasNothingToGoBackFrom) {
    screens.manager->OpenPanelSelect();
    screens.manager->OpenPanelOptions();
    frames(2);
    EXPECT_TRUE(content::Screens::goBack(screens.manager));
    EXPECT_FALSE(screens.manager->IsPanelOptions());
    EXPECT_TRUE(screens.manager->IsPanelSelect());
    EXPECT_FALSE(content::Screens::goBack(screens.manager));
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScreenLayoutTest, ::testing::ValuesIn(screenCases), [](const auto& param) {
    return std::to_string(param.param.w) + "x" + std::to_string(param.param.h);
});

}  // namespace

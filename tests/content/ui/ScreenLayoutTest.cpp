// The shipped menus at the screen sizes players bring, upright and wide: the known-screen choice of
// data/ui/screens.json, every shown button inside the screen and clear of every other, and every
// touch area the margin larger than its sprite.
// Buttons of one panel are compared with each other; a panel opened over another dims it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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
    int virtualHeight;
};

const ScreenCase screenCases[] = {
    {720, 1280, "Phone16x9", 1280}, {1080, 2400, "Phone20x9", 1600},   {1600, 2560, "Tablet16x10", 1280},
    {1280, 720, "Phone16x9", 720},  {1920, 1080, "Desktop1080p", 720}, {800, 600, "Desktop4x3", 720},
    {2048, 1536, "iPad", 768},      {1366, 768, "Phone16x9", 720},
};

bool overlap(const engine::UIRect& a, const engine::UIRect& b) {
    const float eps = 0.5f;  // edges that touch are not an overlap
    return a.left() + eps < b.right() && b.left() + eps < a.right() && a.bottom() + eps < b.top() &&
           b.bottom() + eps < a.top();
}

std::string describe(const engine::UIRect& r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + " x " +
           std::to_string(r.height) + ")";
}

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

    // The shown buttons: none outside the screen, none over another, each with its full margin.
    void checkShownButtons(const char* screenName) {
        const ScreenCase& c = GetParam();
        const engine::UIRoot* root = screens.root->getComponent<engine::UIRoot>();
        ASSERT_NE(root, nullptr);
        const engine::UIRect screen = root->virtualRect(c.w, c.h);
        std::vector<const engine::UIButton*> shown;
        // A blocker (a backdrop that takes presses so nothing beneath does) is no control.
        for (const engine::UIButton* b : engine::UIButton::all())
            if (b->focusable && b->widget() && b->widget()->gameObject().activeInHierarchy() &&
                b->widget()->finalColor().a > 0.0f)
                shown.push_back(b);
        ASSERT_FALSE(shown.empty()) << screenName;
        for (size_t i = 0; i < shown.size(); ++i) {
            const auto& a = *shown[i];
            const std::string name = a.gameObject().name();
            const engine::UIRect r = a.widget()->rect(c.w, c.h);
            EXPECT_GE(r.left(), screen.left() - 0.5f) << screenName << ": " << name << " " << describe(r);
            EXPECT_LE(r.right(), screen.right() + 0.5f) << screenName << ": " << name << " " << describe(r);
            EXPECT_GE(r.bottom(), screen.bottom() - 0.5f) << screenName << ": " << name << " " << describe(r);
            EXPECT_LE(r.top(), screen.top() + 0.5f) << screenName << ": " << name << " " << describe(r);
            const auto* margin = a.gameObject().getComponent<UIAdjustCollider>();
            ASSERT_NE(margin, nullptr) << name;
            EXPECT_EQ(a.hitPadding, glm::vec2(margin->addX * 0.5f, margin->addY * 0.5f)) << name;
            for (size_t j = i + 1; j < shown.size(); ++j) {
                // A panel opened over another (the options over the selection) dims what lies below.
                if (panelOf(a) != panelOf(*shown[j])) continue;
                const engine::UIRect s = shown[j]->widget()->rect(c.w, c.h);
                EXPECT_FALSE(overlap(r, s))
                    << screenName << ": " << name << " " << describe(r) << " overlaps "
                    << shown[j]->gameObject().name() << " " << describe(s);
            }
        }
    }

    // The panel a widget belongs to: its ancestor right under the UI root.
    const engine::GameObject* panelOf(const engine::UIButton& b) const {
        const engine::Transform* t = &b.transform();
        while (t->parent() && t->parent() != &screens.root->transform())
            t = t->parent();
        return &t->gameObject();
    }

    content::Screens screens;
    content::ScreenAdaptation adaptation;
};

TEST_P(ScreenLayoutTest, TheKnownScreenSetsTheVirtualHeight) {
    const ScreenCase& c = GetParam();
    ASSERT_TRUE(adaptation.resolution->hasDevice());
    EXPECT_EQ(adaptation.resolution->GetDevice().name, c.device);
    const auto* root = screens.root->getComponent<engine::UIRoot>();
    ASSERT_NE(root, nullptr);
    const int height = root->manualHeight;
    EXPECT_EQ(height, c.virtualHeight);
}

TEST_P(ScreenLayoutTest, SelectionAndOptionsButtonsStayOnScreenApartWithTheirMargins) {
    screens.manager->OpenPanelSelect();
    frames(3);
    checkShownButtons("selection");
    screens.manager->OpenPanelOptions();
    frames(3);
    checkShownButtons("selection with options");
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
    checkShownButtons("best scores");
    EXPECT_TRUE(content::Screens::goBack(screens.manager, screens.bestScoresBoard));
    EXPECT_FALSE(screens.bestScoresBoard->isShown());
    EXPECT_TRUE(screens.manager->IsPanelOptions()) << "one screen at a time";
}

TEST_P(ScreenLayoutTest, SaveMeAndScoreButtonsStayOnScreenApartWithTheirMargins) {
    screens.manager->OpenPanelGameplay();
    screens.manager->OpenPanelSaveMe();
    frames(3);
    checkShownButtons("save-me");
    screens.manager->OpenPanelScore();
    frames(3);
    checkShownButtons("score");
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

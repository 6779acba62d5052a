// UI layout: the root's virtual height fills the screen, anchors place edges relative to the
// parent plus virtual pixels, and position and scale move a widget with what is under it.
#include <gtest/gtest.h>

#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"
#include "support/SceneFixture.h"

namespace {

class UILayoutTest : public testing_support::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        auto& object = scene->createObject("UI Root");
        root = &object.addComponent<engine::UIRoot>();
        root->manualHeight = 720;
    }
    engine::UISprite& widget(engine::Transform* parent = nullptr) {
        auto& o = scene->createObject("Widget", parent ? parent : &root->transform());
        return o.addComponent<engine::UISprite>();
    }
    engine::UIRoot* root = nullptr;
};

TEST_F(UILayoutTest, TheVirtualHeightFillsTheScreenHeight) {
    struct Case {
        int w, h;
        float scale, virtualWidth;
    };
    for (const Case c : {Case{1280, 720, 1.0f, 1280.0f}, Case{1920, 1080, 1.5f, 1280.0f},
                         Case{2400, 1080, 1.5f, 1600.0f}, Case{1024, 768, 768.0f / 720.0f, 960.0f}}) {
        EXPECT_FLOAT_EQ(root->pixelScale(c.h), c.scale) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(root->virtualWidth(c.w, c.h), c.virtualWidth) << c.w << "x" << c.h;
    }
    root->manualHeight = 100;  // below the minimum
    EXPECT_EQ(root->activeHeight(), root->minimumHeight);
}

TEST_F(UILayoutTest, AnchorsPlaceEdgesFromTheParentsEdges) {
    auto& topRight = widget();
    topRight.setAnchoredBox({1, 1}, {-120, -36}, {200, 50});
    // On a 1920x1080 screen the virtual screen is 1280x720.
    const engine::UIRect r = topRight.rect(1920, 1080);
    EXPECT_FLOAT_EQ(r.right(), 1280.0f - 20.0f);
    EXPECT_FLOAT_EQ(r.top(), 720.0f - 11.0f);
    EXPECT_FLOAT_EQ(r.width, 200.0f);
    // On a wider screen it stays the same distance from the right edge.
    EXPECT_FLOAT_EQ(topRight.rect(2400, 1080).right(), 1600.0f - 20.0f);

    auto& bar = widget();
    bar.stretch(10.0f);
    EXPECT_FLOAT_EQ(bar.rect(1280, 720).x, 10.0f);
    EXPECT_FLOAT_EQ(bar.rect(1280, 720).width, 1260.0f);
    EXPECT_FLOAT_EQ(bar.rect(1280, 720).height, 700.0f);
}

TEST_F(UILayoutTest, ChildrenAnchorToTheirParentWidget) {
    auto& panel = widget();
    panel.setAnchoredBox({0.5f, 0.5f}, {0, 0}, {400, 200});
    auto& fill = widget(&panel.transform());
    fill.leftAnchor = {0.0f, 5.0f};
    fill.rightAnchor = {0.5f, 0.0f};  // the left half of the panel
    fill.bottomAnchor = {0.0f, 5.0f};
    fill.topAnchor = {1.0f, -5.0f};
    const engine::UIRect r = fill.rect(1280, 720);
    EXPECT_FLOAT_EQ(r.x, 440.0f + 5.0f);
    EXPECT_FLOAT_EQ(r.right(), 640.0f);
    EXPECT_FLOAT_EQ(r.height, 190.0f);

    // Moving and growing the panel carries the child along.
    panel.transform().setLocalPosition({100, 0, 0});
    panel.transform().setLocalScale({2, 2, 1});
    const engine::UIRect moved = fill.rect(1280, 720);
    EXPECT_FLOAT_EQ(moved.x, 340.0f + 5.0f);  // 800 wide about 740, then the child's inset
    EXPECT_FLOAT_EQ(moved.right(), 740.0f);
    EXPECT_FLOAT_EQ(fill.accumulatedScale(), 2.0f);
}

TEST_F(UILayoutTest, ScreenPointsHitTheWidgetUnderThem) {
    auto& button = widget();
    button.setAnchoredBox({0, 0}, {100, 50}, {100, 40});             // virtual x 50..150, y 30..70
    EXPECT_TRUE(button.containsScreenPoint({150, 75}, 1920, 1080));  // 100, 50 virtual
    EXPECT_FALSE(button.containsScreenPoint({300, 75}, 1920, 1080));
}

TEST_F(UILayoutTest, ParentAlphaFadesChildren) {
    auto& panel = widget();
    panel.color.a = 0.5f;
    auto& child = widget(&panel.transform());
    child.color = {1, 0, 0, 0.8f};
    EXPECT_FLOAT_EQ(child.finalColor().a, 0.4f);
}

TEST_F(UILayoutTest, OnlyActiveWidgetsAreListedAndEveryRootIsKnown) {
    auto& w = widget();
    const auto listed = [&] {
        for (auto* x : engine::UIWidget::all())
            if (x == &w) return true;
        return false;
    };
    EXPECT_TRUE(listed());
    w.gameObject().setActive(false);
    EXPECT_FALSE(listed());
    root->gameObject().setActive(false);
    EXPECT_NE(std::find(engine::UIRoot::list().begin(), engine::UIRoot::list().end(), root),
              engine::UIRoot::list().end());
}

}  // namespace

// UI layout: the root's virtual height fills the screen, anchors place edges relative to the
// parent plus virtual pixels, and position and scale move a widget with what is under it.
#include <gtest/gtest.h>

#include <functional>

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

// Steady frames lay out nothing; a change lays out again what it moves and nothing else, and the
// rect that comes back is the one a fresh layout would give.
TEST_F(UILayoutTest, RectsAreLaidOutAgainOnlyWhenWhatTheyAreMadeFromChanges) {
    auto& panel = widget();
    panel.setAnchoredBox({0.5f, 0.5f}, {0, 0}, {600, 400});
    auto& button = widget(&panel.transform());
    button.setAnchoredBox({0.0f, 0.5f}, {100, 0}, {120, 60});
    auto& icon = widget(&button.transform());
    icon.stretch(8);
    auto& caption = widget(&panel.transform());  // its left edge follows the button's right edge
    caption.setAnchoredBox({0.5f, 0.5f}, {0, 0}, {100, 40});
    caption.leftAnchor = {1.0f, 10.0f, &button};
    auto& other = widget();
    other.setAnchoredBox({1.0f, 1.0f}, {-50, -50}, {80, 80});
    const engine::UIWidget* all[] = {&panel, &button, &icon, &caption, &other};
    auto layOut = [&](int w, int h) {
        const long before = engine::UIWidget::layoutsMadeSoFar();
        for (const engine::UIWidget* x : all)
            (void)x->rect(w, h);
        return engine::UIWidget::layoutsMadeSoFar() - before;
    };
    EXPECT_EQ(layOut(1280, 720), 5);
    EXPECT_EQ(layOut(1280, 720), 0) << "a steady frame";
    EXPECT_EQ(layOut(1280, 720), 0);

    struct Case {
        const char* change;
        std::function<void()> apply;
        long laidOut;  // the changed widget and those measured from it
    };
    const Case cases[] = {
        {"a slide of the button",
         [&] {
             button.transform().setLocalPosition({0, 30, 0});
         },
         3},
        {"a grown icon",
         [&] {
             icon.transform().setLocalScale({1.2f, 1.2f, 1});
         },
         1},
        // Wider to the right: the icon's button keeps its place on the left edge, so the icon stays.
        {"an anchor of the panel", [&] { panel.rightAnchor.absolute += 40; }, 3},
        {"an anchor of the caption", [&] { caption.topAnchor.absolute = 30; }, 1},
        {"a colour", [&] { button.color.a = 0.5f; }, 0},
        {"a widget of its own", [&] { other.leftAnchor.relative = 0.8f; }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        c.apply();
        EXPECT_EQ(layOut(1280, 720), c.laidOut);
        EXPECT_EQ(layOut(1280, 720), 0);
    }
    EXPECT_EQ(layOut(1920, 1080), 0) << "the same shape of window: the same virtual screen";
    EXPECT_EQ(layOut(720, 1280), 5) << "a portrait window moves everything";

    // The kept rect is the fresh one: the caption starts 10 pixels right of the slid button.
    EXPECT_FLOAT_EQ(caption.rect(720, 1280).left(), button.rect(720, 1280).right() + 10.0f);
    EXPECT_FLOAT_EQ(button.rect(720, 1280).center().y, panel.rect(720, 1280).center().y + 30.0f);
}

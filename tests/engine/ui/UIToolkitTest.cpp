// The widget toolkit as a player meets it: buttons hit where they are drawn under both scalings
// and at two window sizes, show their state, take the keyboard focus in reading order; tweens
// reach their values at given times and call back once; clipping panels cut hits; edges follow
// a sibling.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/TweenColor.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/TweenScale.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"
#include "support/SceneFixture.h"

namespace {

using engine::Input;
using engine::UIButton;

// Every test starts from a fresh scene holding the input system, the UI event system and one root
// designed for 1280x720. A test adds widgets below that root, feeds the static Input and steps
// frames, then reads button state, focus and counters. Rect and hit queries take the window size
// as arguments, so they can be asked without a frame.
class UIToolkitTest : public testing_support::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        scene->addSystem<engine::InputSystem>(*scene);
        events = &scene->addSystem<engine::UIEventSystem>(*scene);
        auto& object = scene->createObject("UI Root");
        root = &object.addComponent<engine::UIRoot>();
        root->manualWidth = 1280;
        root->manualHeight = 720;
        // The window equals the design size, so one virtual pixel is one screen pixel. Tests that
        // leave this alone can use the same numbers for boxes and touches, with the centre at
        // (640, 360).
        Input::setScreenSize(1280, 720);
    }
    // A default argument cannot name the member root, so a null parent stands for it here.
    engine::UISprite& sprite(engine::Transform* parent = nullptr) {
        auto& o = scene->createObject("Widget", parent ? parent : &root->transform());
        return o.addComponent<engine::UISprite>();
    }
    // relative picks a point of the parent, from {0, 0} at the bottom left to {1, 1} at the top
    // right, and offset leads from there to the centre of the box. On the 1280x720 root, {1, 0}
    // with {-120, 70} and {200, 100} gives a centre of (1160, 70) and a box of 1060..1260 by
    // 20..120.
    UIButton& button(glm::vec2 relative, glm::vec2 offset, glm::vec2 size, int* clicks,
                     engine::Transform* parent = nullptr) {
        auto& s = sprite(parent);
        s.setAnchoredBox(relative, offset, size);
        auto& b = s.gameObject().addComponent<UIButton>();
        // The lambda keeps the pointer, so the caller's counter must outlive every frame that can
        // still fire a click.
        b.onClick = [clicks] { ++*clicks; };
        return b;
    }
    // A press and release at a screen point over two frames, as the window reports a click.
    void click(glm::vec2 at) {
        Input::touchBegan(0, at);
        frame();
        Input::touchEnded(0, at);
        frame();
    }
    // Down and up get a frame each, so the next call with the same key counts as a new press.
    void key(engine::Key k) {
        Input::keyEvent(k, true);
        frame();
        Input::keyEvent(k, false);
        frame();
    }
    engine::UIEventSystem* events = nullptr;
    engine::UIRoot* root = nullptr;
};

TEST_F(UIToolkitTest, ButtonsAreHitWhereTheyAreDrawnUnderEveryScalingAndWindowSize) {
    int clicks = 0;
    // Bottom-right corner, 200x100 virtual pixels, 20 in from both edges.
    UIButton& b = button({1, 0}, {-120, 70}, {200, 100}, &clicks);
    // The points sit close to the button's edges. In landscape it covers x 1060..1260. FitHeight
    // in portrait puts it at virtual 185..385, which times 16/9 is about 329..684, so 650 hits and
    // 300 misses. FitBoth and FitWidth scale by 0.5625 to about 596..709, so 700 hits and 580
    // misses.
    struct Case {
        engine::UIScaling scaling;
        int w, h;
        glm::vec2 inside, outside;  // screen pixels, Y up
    };
    // Landscape 1280x720 is the design size under every scaling; on a 720x1280 portrait screen
    // fitting the height leaves 405 virtual pixels across (scale 16/9), fitting both shrinks by 0.5625.
    const Case cases[] = {
        {engine::UIScaling::FitHeight, 1280, 720, {1250, 30}, {1000, 30}},
        {engine::UIScaling::FitBoth, 1280, 720, {1250, 30}, {1000, 30}},
        {engine::UIScaling::FitHeight, 720, 1280, {650, 60}, {300, 60}},
        {engine::UIScaling::FitBoth, 720, 1280, {700, 20}, {580, 20}},
        {engine::UIScaling::FitWidth, 720, 1280, {700, 20}, {580, 20}},
    };
    // The same button serves all the cases. Only the root's scaling and the window size change, so
    // its box has to be worked out anew from both.
    for (const Case& c : cases) {
        root->scaling = c.scaling;
        Input::setScreenSize(c.w, c.h);
        EXPECT_TRUE(b.hitTest(c.inside, c.w, c.h))
            << c.w << "x" << c.h << " scaling " << static_cast<int>(c.scaling);
        EXPECT_FALSE(b.hitTest(c.outside, c.w, c.h))
            << c.w << "x" << c.h << " scaling " << static_cast<int>(c.scaling);
        // clicks keeps growing from case to case, so each one compares with the count it started
        // from.
        const int before = clicks;
        click(c.inside);
        EXPECT_EQ(clicks, before + 1);
        click(c.outside);
        EXPECT_EQ(clicks, before + 1);
    }
}

TEST_F(UIToolkitTest, APressClicksOnlyWhenReleasedOverTheButtonAndIsClaimedMeanwhile) {
    int clicks = 0;
    UIButton& b = button({0.5f, 0.5f}, {0, 0}, {200, 100}, &clicks);
    b.pressedColor = {1, 0, 0, 1};
    // The button covers 540..740 by 310..410, so this touch lands in its centre and (100, 100)
    // lies well outside.
    Input::touchBegan(0, {640, 360});
    frame();
    EXPECT_EQ(b.state(), UIButton::State::Pressed);
    EXPECT_TRUE(engine::UIEventSystem::isClaimed(0));
    EXPECT_EQ(b.widget()->color, glm::vec4(1, 0, 0, 1)) << "the pressed colour shows";
    Input::touchMoved(0, {100, 100});  // dragged off: not pressed any more, and no click
    frame();
    // The finger is still down here: leaving the box is enough to end the pressed state, before
    // any release.
    EXPECT_EQ(b.state(), UIButton::State::Normal);
    Input::touchEnded(0, {100, 100});
    frame();
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(engine::UIEventSystem::isClaimed(0));

    // A touch that begins elsewhere is not claimed, so the game's touch rules see it.
    Input::touchBegan(0, {100, 100});
    frame();
    EXPECT_FALSE(engine::UIEventSystem::isClaimed(0));
    Input::touchEnded(0, {100, 100});
    frame();
}

TEST_F(UIToolkitTest, ADisabledButtonShowsItsLookAndIgnoresPressesKeysAndCode) {
    int clicks = 0;
    UIButton& b = button({0.5f, 0.5f}, {0, 0}, {200, 100}, &clicks);
    b.isEnabled = false;
    b.disabledColor = {0.5f, 0.5f, 0.5f, 1};
    click({640, 360});
    EXPECT_EQ(clicks, 0);
    // A click made from code is refused as well, and the return value says so.
    EXPECT_FALSE(b.click());
    // The scene's only button is disabled, so Down finds nothing to focus.
    key(engine::Key::Down);
    EXPECT_EQ(engine::UIEventSystem::focused(), nullptr) << "a disabled button takes no focus";
    EXPECT_EQ(b.state(), UIButton::State::Disabled);
    EXPECT_EQ(b.widget()->color, glm::vec4(0.5f, 0.5f, 0.5f, 1));
    b.isEnabled = true;
    click({640, 360});
    // Exactly one click: the press made while the button was disabled was dropped, not kept for
    // later.
    EXPECT_EQ(clicks, 1);
}

TEST_F(UIToolkitTest, TheKeyboardFocusGoesTopToBottomLeftToRightAndEnterClicks) {
    int top = 0, left = 0, right = 0;
    // Centres are (640, 100) for low, (100, 620) for a and (100, 100) for b. The highest comes
    // first; low and b share a height, so x decides and b precedes low. Creation order would give
    // low first.
    UIButton& low = button({0.5f, 0}, {0, 100}, {100, 50}, &right);  // made first, but lowest
    UIButton& a = button({0, 1}, {100, -100}, {100, 50}, &top);
    UIButton& b = button({0, 0}, {100, 100}, {100, 50}, &left);
    key(engine::Key::Down);
    // With nothing focused yet, Down takes the first button in the order.
    EXPECT_EQ(engine::UIEventSystem::focused(), &a);
    EXPECT_EQ(a.state(), UIButton::State::Hover);
    key(engine::Key::Down);
    EXPECT_EQ(engine::UIEventSystem::focused(), &b);
    key(engine::Key::Down);
    EXPECT_EQ(engine::UIEventSystem::focused(), &low);
    key(engine::Key::Down);
    EXPECT_EQ(engine::UIEventSystem::focused(), &a) << "the order wraps";
    key(engine::Key::Up);
    EXPECT_EQ(engine::UIEventSystem::focused(), &low);
    key(engine::Key::Enter);
    EXPECT_EQ(right, 1);
    EXPECT_EQ(top + left, 0);
    // A button that goes away takes the focus with it.
    low.gameObject().setActive(false);
    // The focus is dropped while a frame runs, so one has to pass before the check.
    frame();
    EXPECT_EQ(engine::UIEventSystem::focused(), nullptr);
    // By position low would come last. Nothing is focused, so Down takes the head of the order,
    // and -1 moves low there.
    low.focusOrder = -1;
    low.gameObject().setActive(true);
    key(engine::Key::Down);
    EXPECT_EQ(engine::UIEventSystem::focused(), &low) << "a lower focus order comes first";
}

TEST_F(UIToolkitTest, ClippingPanelsCutTheHitAreaOfWhatIsUnderThem) {
    auto& panelObject = scene->createObject("Clip", &root->transform());
    auto& panel = panelObject.addComponent<engine::UIPanel>();
    panel.setAnchoredBox({0.5f, 0.5f}, {0, 0}, {200, 200});  // 540..740 x 260..460
    panel.clipping = true;
    int clicks = 0;
    UIButton& b = button({0.5f, 0.5f}, {150, 0}, {200, 100}, &clicks, &panelObject.transform());  // 690..890
    // Button and panel overlap only in x 690..740. 720 lies in that strip, while 800 is inside the
    // button's 690..890 but past the panel's edge at 740.
    EXPECT_TRUE(b.hitTest({720, 360}, 1280, 720));
    EXPECT_FALSE(b.hitTest({800, 360}, 1280, 720)) << "outside the panel, though inside the button";
    engine::UIRect clip;
    ASSERT_TRUE(b.widget()->clipRect(1280, 720, clip));
    // The clip ends at the panel's right edge, not at the button's own 890.
    EXPECT_FLOAT_EQ(clip.right(), 740.0f);
    // No frame runs before the next hit test, so the flag must be read at the time of the query.
    panel.clipping = false;
    EXPECT_TRUE(b.hitTest({800, 360}, 1280, 720));
}

TEST_F(UIToolkitTest, AnEdgeAnchoredToASiblingFollowsIt) {
    auto& facebook = sprite();
    facebook.setAnchoredBox({0.5f, 0.5f}, {0, 0}, {100, 40});  // 590..690
    auto& back = sprite();
    back.leftAnchor = {0.0f, 10.0f};
    // The third value names the widget the edge is measured against; the left anchor has none and
    // uses the parent. The right edge lies 0.6493506 of the way across the sibling: 590 + 64.94 =
    // 654.94, and 704.94 once the sibling has moved by 50.
    back.rightAnchor = {0.6493506f, 0.0f, &facebook};
    const float expected = 590.0f + 100.0f * 0.6493506f;
    EXPECT_NEAR(back.rect(1280, 720).right(), expected, 1e-3);
    EXPECT_FLOAT_EQ(back.rect(1280, 720).left(), 10.0f);
    facebook.transform().setLocalPosition({50, 0, 0});
    EXPECT_NEAR(back.rect(1280, 720).right(), expected + 50.0f, 1e-3);
}

TEST_F(UIToolkitTest, TweensReachTheirValuesAtGivenTimesAndCallBackOnce) {
    auto& s = sprite();
    auto& fade = s.gameObject().addComponent<engine::TweenColor>();
    fade.from = {1, 1, 1, 0};
    fade.to = {1, 1, 1, 1};
    fade.duration = 1.0f;
    fade.delay = 0.5f;
    int finished = 0;
    fade.onFinished = [&] { ++finished; };
    fade.restart();
    // restart() applies the start value at once, before a frame has run.
    EXPECT_FLOAT_EQ(s.color.a, 0.0f);
    runFor(0.5);
    EXPECT_NEAR(s.color.a, 0.0f, 1e-4) << "still in the delay";
    runFor(0.5);
    // One second in, 0.5 s of it delay, the fade is half done. The tolerance allows for time
    // moving in whole frames.
    EXPECT_NEAR(s.color.a, 0.5f, 0.02f);
    // This brings the total to 1.6 s, past the end at 0.5 + 1.0 s.
    runFor(0.6);
    EXPECT_FLOAT_EQ(s.color.a, 1.0f);
    EXPECT_EQ(finished, 1);
    // The tween switches itself off at its end, so the extra second below brings no second
    // callback.
    EXPECT_FALSE(fade.enabled());
    runFor(1.0);
    EXPECT_EQ(finished, 1);

    // Reverse runs back to the start value, eased.
    fade.delay = 0.0f;
    fade.ease = engine::TweenEase::EaseIn;
    fade.PlayReverse();
    runFor(0.5);
    // Ease-in turns the half-way factor 0.5 into 0.25; a linear tween would show 0.5 here.
    EXPECT_NEAR(s.color.a, 0.25f, 0.03f) << "ease-in at half way back";
    runFor(0.6);
    EXPECT_FLOAT_EQ(s.color.a, 0.0f);
    // The reverse run reports its own end, hence two in all.
    EXPECT_EQ(finished, 2);

    auto& slide = s.gameObject().addComponent<engine::TweenPosition>();
    slide.from = {0, -100, 0};
    slide.to = {0, 0, 0};
    slide.duration = 0.5f;
    slide.style = engine::TweenStyle::PingPong;
    slide.restart();
    runFor(0.25);
    EXPECT_NEAR(s.transform().localPosition().y, -50.0f, 2.0f);
    // 0.75 s in all is one and a half legs of 0.5 s: y reached 0 at 0.5 s and is half way back to
    // -100. It never finishes, so it stays enabled.
    runFor(0.5);
    EXPECT_NEAR(s.transform().localPosition().y, -50.0f, 2.0f) << "on its way back";
    EXPECT_TRUE(slide.enabled());

    auto& pop = s.gameObject().addComponent<engine::TweenScale>();
    pop.from = {0.5f, 0.5f, 1};
    pop.to = {1.5f, 1.5f, 1};
    pop.style = engine::TweenStyle::Loop;
    pop.duration = 1.0f;
    pop.restart();
    runFor(1.25);
    // After 1.25 s a loop is a quarter into its second pass: 0.5 + 0.25 * 1.0 = 0.75. A ping-pong
    // would be at 1.25 instead.
    EXPECT_NEAR(s.transform().localScale().x, 0.75f, 0.03f) << "a loop starts again from the beginning";
}

TEST_F(UIToolkitTest, EasingCurvesMeetAtTheEnds) {
    for (auto ease : {engine::TweenEase::Linear, engine::TweenEase::EaseIn, engine::TweenEase::EaseOut,
                      engine::TweenEase::EaseInOut}) {
        EXPECT_FLOAT_EQ(engine::easeValue(ease, 0.0f), 0.0f);
        EXPECT_FLOAT_EQ(engine::easeValue(ease, 1.0f), 1.0f);
        // Input past the end is held at 1, so a late frame cannot overshoot the target.
        EXPECT_FLOAT_EQ(engine::easeValue(ease, 2.0f), 1.0f);
    }
    EXPECT_FLOAT_EQ(engine::easeValue(engine::TweenEase::EaseOut, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(engine::easeValue(engine::TweenEase::EaseInOut, 0.5f), 0.5f);
}

}  // namespace

namespace {

TEST_F(UIToolkitTest, AMouseOverAButtonShowsItsHoverLookWithoutAPress) {
    int clicks = 0;
    UIButton& b = button({0.5f, 0.5f}, {0, 0}, {200, 100}, &clicks);
    b.hoverColor = {1, 1, 0, 1};
    Input::setPointer({640, 360});
    frame();
    EXPECT_EQ(b.state(), UIButton::State::Hover);
    EXPECT_EQ(b.widget()->color, glm::vec4(1, 1, 0, 1));
    Input::setPointer({100, 100});
    frame();
    EXPECT_EQ(b.state(), UIButton::State::Normal);
    Input::setPointer({640, 360});
    // The pointer was just put back over the button with no frame between. If clearing left the
    // old position in force, the next frame would show Hover.
    Input::clearPointer();  // the mouse left the window
    frame();
    EXPECT_EQ(b.state(), UIButton::State::Normal);
    EXPECT_EQ(clicks, 0);
}

}  // namespace

namespace {

TEST_F(UIToolkitTest, APanelInFrontBlocksPressesAndTheKeyboardFocusBeneathIt) {
    int beneath = 0, blocker = 0;
    UIButton& under = button({0.5f, 0.5f}, {0, 0}, {200, 100}, &beneath);
    auto& front = sprite();
    // It fills the root, so it covers the whole button, and the depth of 100 puts it in front.
    front.stretch();
    front.depth = 100;
    auto& cover = front.gameObject().addComponent<UIButton>();  // a blocker: no action, no focus
    cover.focusable = false;
    cover.onClick = [&] { ++blocker; };
    click({640, 360});
    EXPECT_EQ(beneath, 0) << "the press stops at the panel in front";
    key(engine::Key::Down);
    EXPECT_EQ(engine::UIEventSystem::focused(), nullptr)
        << "neither the covered button nor the blocker takes the focus";
    // Hiding the cover alone gives the button back both focus and presses.
    front.gameObject().setActive(false);
    key(engine::Key::Down);
    EXPECT_EQ(engine::UIEventSystem::focused(), &under);
    click({640, 360});
    EXPECT_EQ(beneath, 1);
}

}  // namespace

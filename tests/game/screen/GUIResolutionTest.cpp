// The screen adaptation: which known screen a device is taken for and the virtual height the UI
// roots get from it (again after a resize), the phone or tablet version of an image, the touch
// margins around a button's sprite, the platform switch and the frame-time read-out.
#include "game/screen/GUIResolution.h"

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "game/screen/FPSDisplay.h"
#include "game/screen/GUIRefresh.h"
#include "game/screen/GUITextureResolution.h"
#include "game/screen/ObjectActivationByDevice.h"
#include "game/screen/UIAdjustCollider.h"
#include "support/SceneFixture.h"

namespace {

using Device = GUIResolution::Device;

// Both entries have the aspect 4:3, so only an exact size can single out the second one.
const std::vector<Device> tabletAndSmall{{"iPad2x", 2048, 1536, 1.0f}, {"iPad", 1024, 768, 1.0f}};
// The aspects differ clearly here, 1.33 against 1.775, so a 4:3 screen without an exact match has
// one nearest entry.
const std::vector<Device> tabletAndPhone{{"iPad2x", 2048, 1536, 1.0f}, {"iPhone5", 1136, 640, 1.0f}};
// The last value scales the virtual height. The second entry gives 1080 x 0.5 = 540 when wide, and
// 2400 x 0.5 = 1200 when turned, because its width is then the vertical side.
const std::vector<Device> phones{{"Phone16x9", 1280, 720, 1.0f}, {"Phone20x9", 2400, 1080, 0.5f}};

struct ChoiceCase {
    const char* what;
    // Held by pointer, so the list must outlive the case; the tables above have static storage.
    const std::vector<Device>* list;
    int w, h;
    bool both;
    int expected;  // index into the list
    int virtualHeight;
};

class GUIResolutionChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(GUIResolutionChoice, PicksTheEntryAndItsVirtualHeight) {
    const ChoiceCase& c = GetParam();
    const int chosen = GUIResolution::chooseDevice(*c.list, c.w, c.h, c.both);
    // Fatal, because a result of -1 turned into size_t would index far outside the list.
    ASSERT_EQ(chosen, c.expected) << c.what;
    EXPECT_EQ(GUIResolution::virtualHeightFor((*c.list)[static_cast<size_t>(chosen)], c.w, c.h, c.both),
              c.virtualHeight)
        << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, GUIResolutionChoice,
    ::testing::Values(
        ChoiceCase{"exact match beats an earlier entry of the same aspect", &tabletAndSmall, 1024, 768, false,
                   1, 768},
        ChoiceCase{"no exact match: the nearest aspect", &tabletAndPhone, 1024, 768, false, 0, 1536},
        ChoiceCase{"turned screen matches exactly with the option", &tabletAndSmall, 768, 1024, true, 1,
                   1024},
        ChoiceCase{"turned screen without the option: aspect, earlier entry wins the tie", &tabletAndSmall,
                   768, 1024, false, 0, 1536},
        ChoiceCase{"a wide phone is the 20:9 entry", &phones, 2340, 1080, false, 1, 540},
        ChoiceCase{"a wide phone upright takes the turned 20:9 entry", &phones, 1080, 2340, true, 1, 1200},
        ChoiceCase{"a 16:9 window upright is the 16:9 entry turned", &phones, 720, 1280, true, 0, 1280}),
    [](const auto& param) { return "case" + std::to_string(param.index); });

TEST(GUIResolutionChoiceEdges, AnEmptyListChoosesNothing) {
    // The result is -1 rather than an index, so a caller has to check it before looking up the
    // entry.
    EXPECT_EQ(GUIResolution::chooseDevice({}, 1280, 720, true), -1);
}

class GUIResolutionTest : public testing_support::SceneFixture {
protected:
    // Tests read `instance` and `device` straight after this call, with no frame in between, so
    // the screen size has to be set first.
    GUIResolution& make(const std::vector<Device>& list, bool both) {
        return scene->createObject("GUIResolution").addComponent<GUIResolution>(list, both);
    }
    engine::UIRoot& root() { return scene->createObject("UI").addComponent<engine::UIRoot>(); }
};

TEST_F(GUIResolutionTest, SetsEveryRootActiveOrNotAndChoosesAgainOnAResize) {
    engine::Input::setScreenSize(1280, 720);
    engine::UIRoot& shown = root();
    engine::UIRoot& hidden = root();
    // An inactive root has to be adapted too, or a UI shown later would appear with an outdated
    // height.
    hidden.gameObject().setActive(false);
    GUIResolution& r = make(phones, true);
    EXPECT_EQ(GUIResolution::instance, &r);
    ASSERT_EQ(r.device, 0);
    // Called directly, so the heights are checked before any frame has run.
    r.FixRoot();
    for (engine::UIRoot* each : {&shown, &hidden}) {
        EXPECT_EQ(each->scaling, engine::UIScaling::FitBoth);
        // With the manual, minimum and maximum heights all at 720, the limits leave no room for
        // another height. The screen matches the first entry exactly, and 720 x 1.0 = 720.
        EXPECT_EQ(each->manualHeight, 720);
        EXPECT_EQ(each->minimumHeight, 720);
        EXPECT_EQ(each->maximumHeight, 720);
    }
    // A desktop window dragged upright: the next frame takes it for the turned entry.
    engine::Input::setScreenSize(1080, 2400);
    frame();
    EXPECT_EQ(r.device, 1);
    // 1080 x 2400 is the second entry turned, so its width counts: 2400 x 0.5 = 1200. The hidden
    // root must have followed as well.
    EXPECT_EQ(shown.manualHeight, 1200);
    EXPECT_EQ(hidden.activeHeight(), 1200);
}

TEST_F(GUIResolutionTest, TheTabletOrPhoneVersionFollowsTheChosenEntrysName) {
    auto tablet = std::make_shared<engine::Texture2D>(2, 2);
    auto phone = std::make_shared<engine::Texture2D>(2, 2);
    struct Case {
        Device entry;
        bool phoneVersion;
    };
    // The name decides, not the size: "Phone16x9" is a phone by shape but gets the tablet image,
    // as its name does not have the iPhone form. The entries leave out the last value and take its
    // default.
    const Case cases[] = {{{"iPhone4", 960, 640}, true},
                          {{"iPhone5", 1136, 640}, true},
                          {{"iPad2x", 2048, 1536}, false},
                          {{"Nexus7", 1920, 1200}, false},
                          {{"Phone16x9", 1280, 720}, false}};
    for (const Case& c : cases) {
        engine::Input::setScreenSize(c.entry.width, c.entry.height);
        // A list of one entry whose size equals the screen leaves no doubt about which entry is
        // chosen.
        GUIResolution& r = make({c.entry}, false);
        auto& o = scene->createObject("Splash");
        auto& texture = o.addComponent<engine::UITexture>();
        auto& swap = o.addComponent<GUITextureResolution>();
        swap.ipad = tablet;
        swap.iphone = phone;
        frame();  // Refresh runs when it starts
        // Compares the shared pointers, not the pixels, as both textures are 2 x 2.
        EXPECT_EQ(texture.texture, c.phoneVersion ? phone : tablet) << c.entry.name;
        // Both objects go before the next case, so the next image refreshes against its own
        // GUIResolution and not the previous one.
        scene->destroy(r.gameObject());
        scene->destroy(o);
        frame();
    }
}

TEST_F(GUIResolutionTest, APanelBuiltLaterRefreshesWhenItStarts) {
    engine::Input::setScreenSize(960, 640);
    engine::UIRoot& ui = root();
    make({{"iPhone4", 960, 640, 0.75f}}, false);
    auto& panel = scene->createObject("LatePanel");
    panel.transform().setParent(&ui.transform(), false);
    auto& image = scene->createObject("Image");
    image.transform().setParent(&panel.transform(), false);
    auto& texture = image.addComponent<engine::UITexture>();
    auto& swap = image.addComponent<GUITextureResolution>();
    swap.iphone = std::make_shared<engine::Texture2D>(2, 2);
    // A wrong height on purpose, set after GUIResolution exists. The frame has to replace it with
    // 640 x 0.75 = 480.
    ui.manualHeight = 100;
    // Added after the image is in place under the panel, so the refresh at its start finds the
    // texture to swap.
    panel.addComponent<GUIRefresh>();
    frame();
    EXPECT_EQ(ui.manualHeight, 480);
    EXPECT_EQ(texture.texture, swap.iphone);
}

TEST_F(GUIResolutionTest, ATouchAreaIsTheMarginLargerThanItsSprite) {
    engine::Input::setScreenSize(1280, 720);
    auto& uiObject = scene->createObject("UI");
    auto& ui = uiObject.addComponent<engine::UIRoot>();
    // Equal to the screen height, so one virtual pixel is one screen pixel and the probes can use
    // screen coordinates directly.
    ui.manualHeight = 720;
    auto& o = scene->createObject("Button");
    o.transform().setParent(&uiObject.transform(), false);
    auto& sprite = o.addComponent<engine::UISprite>();
    sprite.setAnchoredBox({0.5f, 0.5f}, {0.0f, 0.0f}, {200.0f, 80.0f});
    auto& button = o.addComponent<engine::UIButton>();
    o.addComponent<UIAdjustCollider>();
    // The collider gets its margin during a frame, so no hit test may come before this one.
    frame();
    // 200 x 80 grows to 300 x 180 about the same centre (640, 360).
    struct Probe {
        float x, y;
        bool hits;
    };
    // The margin is 50 on each side, which makes the half sizes 150 and 90. The probes lie one
    // pixel inside and one outside: 149 and 151 across, 89 and 91 upwards.
    const Probe probes[] = {{640 + 149, 360, true}, {640 + 151, 360, false}, {640 - 149, 360, true},
                            {640, 360 + 89, true},  {640, 360 + 91, false},  {640, 360 - 91, false}};
    for (const Probe& p : probes)
        EXPECT_EQ(button.hitTest({p.x, p.y}, 1280, 720), p.hits) << p.x << "," << p.y;
    // Shrinks the area to the sprite, whose half width is 100, so a point 149 from the centre
    // misses. The component widens it again on the next frame, so the fitted size does not last.
    GUIResolution::FixColliders(&uiObject);
    EXPECT_FALSE(button.hitTest({640 + 149, 360}, 1280, 720)) << "fitted back to the sprite";
    frame();
    EXPECT_TRUE(button.hitTest({640 + 149, 360}, 1280, 720)) << "the margin returns the next frame";
}

TEST_F(GUIResolutionTest, OnThisPlatformAnObjectStaysOnlyWithItsAndroidFlag) {
    auto& hidden = scene->createObject("iOSOnly");
    // The check runs as soon as the component is added to an active object; no frame is needed.
    hidden.addComponent<ObjectActivationByDevice>();
    EXPECT_FALSE(hidden.activeSelf());
    auto& shown = scene->createObject("Everywhere");
    // Inactive while the component is added, so the flag can be set before the check runs on
    // activation. On an active object the check would come first and hide it.
    shown.setActive(false);
    shown.addComponent<ObjectActivationByDevice>().androidActivation = true;
    shown.setActive(true);
    EXPECT_TRUE(shown.activeSelf());
}

TEST(FPSDisplayText, ReadsMillisecondsAndWholeFramesGreenAbove30) {
    struct Case {
        float dt;
        const char* text;
        bool green;
    };
    // The limit is strict: exactly 30 fps is no longer green, while 31 is. The time is rounded to
    // one decimal, so 1/60 s, or 16.67 ms, reads 16.7.
    const Case cases[] = {{1.0f / 60.0f, "16.7 ms (60 fps)", true},
                          {1.0f / 31.0f, "32.3 ms (31 fps)", true},
                          {1.0f / 30.0f, "33.3 ms (30 fps)", false},
                          {0.1f, "100.0 ms (10 fps)", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(FPSDisplay::text(c.dt), c.text);
        // Together the two checks demand that exactly one of green and red is at full strength, so
        // a yellow would fail for either result.
        EXPECT_EQ(FPSDisplay::color(c.dt).g == 1.0f, c.green) << c.text;
        EXPECT_EQ(FPSDisplay::color(c.dt).r == 1.0f, !c.green) << c.text;
    }
}

TEST_F(GUIResolutionTest, TheReadOutHidesAtStartAndSmoothsTheFrameTimeOnceShown) {
    engine::Input::setScreenSize(1280, 720);
    auto& uiObject = scene->createObject("UI");
    uiObject.addComponent<engine::UIRoot>();
    auto& o = scene->createObject("FPS");
    o.transform().setParent(&uiObject.transform(), false);
    auto& label = o.addComponent<engine::UILabel>();
    auto& fps = o.addComponent<FPSDisplay>();
    frame();
    EXPECT_FALSE(o.activeSelf());
    // The read-out hid itself when it started, so it has to be shown again before it can measure
    // frames.
    o.setActive(true);
    // 200 frames of 0.02 s are four seconds, long enough for the smoothed value to settle within
    // 0.0001 of the real frame time.
    frames(200, 1.0 / 50.0);
    EXPECT_NEAR(fps.deltaTime, 0.02f, 1e-4f);
    EXPECT_EQ(label.text, "20.0 ms (50 fps)");
    // Integer arithmetic: 1440 / 50 gives 28, not 28.8, so the expected font size is a whole
    // number.
    EXPECT_FLOAT_EQ(label.fontSize, 720 * 2 / 50);  // 4 % of the screen height
    // Screen y grows upwards, so a top edge at 720 means that the label touches the upper border
    // of the screen.
    EXPECT_NEAR(label.rect(1280, 720).top(), 720.0f, 1e-3f);
}

}  // namespace

// Two upgrade rows at the same depth, 60 virtual pixels apart with 40-pixel-high sprites and the
// default margins: a press goes to the sprite it lands on, else (in both margins) to the nearer one.
TEST_F(GUIResolutionTest, APressBetweenTwoButtonsGoesToTheNearerSprite) {
    engine::Input::setScreenSize(1280, 720);
    auto& uiObject = scene->createObject("UI");
    uiObject.addComponent<engine::UIRoot>().manualHeight = 720;
    auto makeRow = [&](const char* name, float centreY) -> engine::UIButton& {
        auto& o = scene->createObject(name);
        o.transform().setParent(&uiObject.transform(), false);
        // Anchored to the bottom edge, so centreY is the height above the bottom of the screen.
        // The sprite reaches 20 to either side: 340 to 380 for the upper row and 280 to 320 for
        // the lower.
        o.addComponent<engine::UISprite>().setAnchoredBox({0.5f, 0.0f}, {0.0f, centreY}, {200.0f, 40.0f});
        auto& b = o.addComponent<engine::UIButton>();
        o.addComponent<UIAdjustCollider>();
        return b;
    };
    engine::UIButton& upper = makeRow("Upper", 360.0f);
    engine::UIButton& lower = makeRow("Lower", 300.0f);  // made later: it would win a tie of equal kind
    // Gives both buttons their margins; the touch areas then span 290 to 430 and 230 to 370,
    // overlapping from 290 to 370.
    frame();
    struct Probe {
        float y;
        const engine::UIButton* expected;
        const char* what;
    };
    // The sprites' facing edges are at 340 and 320, so the border between the rows is at 330. At
    // 331 the distances are 9 and 11, at 329 they are 11 and 9. At 318 the press is on the lower
    // sprite itself, which settles it although the upper margin reaches down to 290.
    const Probe probes[] = {{375, &upper, "on the upper sprite"},
                            {335, &upper, "in both margins, 5 from the upper sprite, 15 from the lower"},
                            {331, &upper, "1 nearer the upper sprite"},
                            {329, &lower, "1 nearer the lower sprite"},
                            {318, &lower, "on the lower sprite, inside the upper margin"},
                            {395, &upper, "in the upper margin alone"},
                            {500, nullptr, "beyond every margin"}};
    for (const Probe& p : probes)
        EXPECT_EQ(engine::UIEventSystem::topmostAt(640, p.y, 1280, 720), p.expected) << p.what;
}

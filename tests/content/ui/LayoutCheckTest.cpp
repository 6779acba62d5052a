// The layout rules on a small panel made to break each of them once: a widget off the screen, two
// elements on top of each other, a backing beneath what it holds (allowed), a button without its
// touch margin, and buttons too close for a finger on a dense phone but not on a desktop monitor.
#include "content/ui/LayoutCheck.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "content/ui/PanelBuilder.h"
#include "content/ui/ScreenAdaptation.h"
#include "engine/input/Input.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIRoot.h"
#include "game/screen/GUIResolution.h"
#include "game/screen/UIAdjustCollider.h"
#include "support/SceneFixture.h"

namespace {

// Builds a one-panel interface from a JSON widget list and takes the layout snapshot whose
// problems the tests search. Each test hands check its widgets and a screen density, and gets back
// the problem texts together with the drawn and touch rectangles. The order inside check matters:
// screen size, panel, touch margins, resolution, one frame, and only then the snapshot.
class LayoutCheckTest : public testing_support::SceneFixture {
protected:
    // One panel on a 1280 x 720 screen of the given density, 1:1 virtual pixels.
    content::LayoutSnapshot check(const char* widgets, float pixelsPerInch) {
        engine::Input::setScreenSize(1280, 720);
        // The caller passes just the widget array; the text around it completes the panel object
        // that the parser expects.
        const auto read = content::PanelLayout::parse(
            std::string(R"({"panel": "panelSelect", "widgets": )") + widgets + "}", "test.json");
        // An ASSERT macro cannot stand here, because it returns without a value and this function
        // returns a snapshot.
        EXPECT_TRUE(read.ok()) << read.error;
        auto& rootObject = scene->createObject("UI");
        auto& root = rootObject.addComponent<engine::UIRoot>();
        root.scaling = engine::UIScaling::FitBoth;
        screens.root = &rootObject;
        screens.selection = content::PanelBuilder::build(*scene, rootObject.transform(), *read.layout);
        // Each button gets its touch margin here except the one named "bare", which is left
        // without so that the missing margin can be reported.
        for (const auto& [name, o] : screens.selection.byName)
            if (o->getComponent<engine::UIButton>() && name != "bare") o->addComponent<UIAdjustCollider>();
        // The device list holds a single entry of the same 1280 x 720 size, so the density is the
        // one thing that differs between calls.
        auto& resolution =
            scene->createObject("GUIResolution")
                .addComponent<GUIResolution>(
                    std::vector<GUIResolution::Device>{{"Screen", 1280, 720, 1.0f, pixelsPerInch}}, false);
        resolution.FixRoot();
        frame();
        return content::LayoutCheck::take(screens, resolution, 1280, 720);
    }
    // Searches for a part of the text, so a test can pin a whole message with its numbers or just
    // a widget's name.
    static bool reports(const content::LayoutSnapshot& s, const std::string& text) {
        return std::any_of(s.problems.begin(), s.problems.end(),
                           [&](const std::string& p) { return p.find(text) != std::string::npos; });
    }
    // Filled anew by each call of check, and kept as a member because the snapshot is taken from
    // it.
    content::Screens screens;
};

TEST_F(LayoutCheckTest, EachBrokenRuleIsNamedOnce) {
    // Boxes are placed by their centre, measured from the bottom left. "offScreen" is centred on
    // the corner (1280, 720), so it starts at (1230, 670) and hangs over by 50 each way. "left"
    // spans x 40 to 160 and "right" 120 to 240, so they share 40 pixels. "frame" exceeds "bar" by
    // 10 on each side and so counts as its backing.
    const auto snap = check(R"([
      {"name": "cover", "kind": "sprite", "stretch": -4, "color": [0, 0, 0, 0.5]},
      {"name": "offScreen", "kind": "sprite", "box": {"at": [1, 1], "offset": [0, 0], "size": [100, 100]}},
      {"name": "frame", "kind": "sprite", "box": {"at": [0.5, 0.5], "offset": [0, 0], "size": [400, 100]}},
      {"name": "bar", "kind": "sprite", "box": {"at": [0.5, 0.5], "offset": [0, 0], "size": [380, 80]}},
      {"name": "left", "kind": "sprite", "box": {"at": [0, 0], "offset": [100, 100], "size": [120, 60]}},
      {"name": "right", "kind": "sprite", "box": {"at": [0, 0], "offset": [180, 100], "size": [120, 60]}},
      {"name": "bare", "kind": "sprite", "box": {"at": [0, 1], "offset": [400, -200], "size": [120, 60]}, "button": {}},
      {"name": "hidden", "kind": "sprite", "box": {"at": [0, 1], "offset": [600, -200], "size": [120, 60]},
       "color": [1, 1, 1, 0]}
    ])",
                            96.0f);
    EXPECT_EQ(snap.device, "Screen");
    EXPECT_TRUE(reports(snap, "offScreen (1230, 670, 100 x 100) leaves the screen")) << snap.toJsonLine(0);
    EXPECT_TRUE(reports(snap, "left (40, 70, 120 x 60) overlaps right")) << snap.toJsonLine(0);
    EXPECT_TRUE(reports(snap, "bare (340, 490, 120 x 60) has no touch margin")) << snap.toJsonLine(0);
    EXPECT_FALSE(reports(snap, "cover")) << "a full-screen cover may reach past the edges and lie under all";
    EXPECT_FALSE(reports(snap, "frame")) << "a plain backing holds its bar";
    EXPECT_FALSE(reports(snap, "hidden")) << "what draws nothing takes no place";
    // The exact count catches extra reports, such as the same overlap being named a second time
    // from the side of "right".
    EXPECT_EQ(snap.problems.size(), 3u) << snap.toJsonLine(0);
}

// Two rows of buttons 60 virtual pixels apart: 15.9 mm on a 96-dpi monitor, 5.2 mm on a 294-dpi phone.
const char* twoRows = R"([
  {"name": "upper", "kind": "sprite", "box": {"at": [0.5, 0.5], "offset": [0, 30], "size": [150, 42]}, "button": {}},
  {"name": "lower", "kind": "sprite", "box": {"at": [0.5, 0.5], "offset": [0, -30], "size": [150, 42]}, "button": {}}
])";

TEST_F(LayoutCheckTest, RowsAFingerCanTellApartOnAMonitorAreTooCloseOnAPhone) {
    const auto desktop = check(twoRows, 96.0f);
    EXPECT_TRUE(desktop.problems.empty()) << desktop.toJsonLine(0);
    for (const auto& w : desktop.widgets) {
        // 15.5 mm at 96 dpi is about 58.6 pixels, just under the 60 between the row centres.
        EXPECT_GE(w.fingerMillimetres, 15.5f) << w.name << ": the half-way line between the rows";
        // Nothing stands beside the buttons, so the touch area keeps its full extra width: 150
        // drawn gives 250.
        EXPECT_EQ(w.touch.width, w.rect.width + 100.0f) << w.name;
    }
}

TEST_F(LayoutCheckTest, RowsTooCloseForAFingerOnAPhoneAreNamed) {
    const auto phone = check(twoRows, 293.7f);
    // The upper row is centred at (640, 390), which puts its corner at (565, 369). The pixels are
    // those of the desktop test; only the density has changed.
    EXPECT_TRUE(reports(phone, "upper (565, 369, 150 x 42) takes presses in only 5.0 mm"))
        << phone.toJsonLine(0);
    EXPECT_TRUE(reports(phone, "lower")) << phone.toJsonLine(0);
}

}  // namespace

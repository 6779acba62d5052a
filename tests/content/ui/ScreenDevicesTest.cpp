// The list of known screens as data: each entry's density comes from its diagonal (phones and
// tablets) or is given (desktop monitors), the upright and wide virtual widths are read, and a bad
// list is refused with its place.
#include "content/ui/ScreenDevices.h"

#include <gtest/gtest.h>

#include "engine/app/AppPaths.h"

namespace {

// Parses lists of known screens from inline JSON and from the shipped screens.json, then checks
// the result, which holds either the data or an error text. Each test looks at ok() first: the
// data is dereferenced only after a successful read, while refusals are judged by the error text
// alone. The second argument of parse is the name that messages start with, so the inline lists go
// by s.json.
TEST(ScreenDevices, ADiagonalGivesTheDensityAndADesktopGivesItsOwn) {
    const auto read = content::ScreenDevices::parse(R"({
      "useForBothLandscapePortrait": false, "wideVirtualWidth": 1280, "uprightVirtualWidth": 720,
      "devices": [{"name": "Phone", "width": 720, "height": 1280, "diagonalInches": 5},
                  {"name": "Desk", "width": 1280, "height": 720, "pixelSize": 1, "pixelsPerInch": 96}]})",
                                                    "s.json");
    ASSERT_TRUE(read.ok()) << read.error;
    const content::ScreenDevices& d = *read.data;
    EXPECT_FALSE(d.useForBothLandscapePortrait);
    EXPECT_EQ(d.wideVirtualWidth, 1280);
    EXPECT_EQ(d.uprightVirtualWidth, 720);
    ASSERT_EQ(d.devices.size(), 2u);
    // 1468.6 pixels across the diagonal of 5 inches.
    EXPECT_NEAR(d.devices[0].pixelsPerInch, 293.7f, 0.1f);
    // A given density comes through as written, so it is compared to float precision, while the
    // computed one above needs a wider tolerance.
    EXPECT_FLOAT_EQ(d.devices[1].pixelsPerInch, 96.0f);
}

TEST(ScreenDevices, TheShippedListKnowsEachScreenInMillimetres) {
    const auto read = content::ScreenDevices::loadFile(engine::AppPaths::resource("ui") / "screens.json");
    ASSERT_TRUE(read.ok()) << read.error;
    for (const auto& d : read.data->devices)
        EXPECT_GT(d.pixelsPerInch, 50.0f) << d.name;
    EXPECT_GT(read.data->uprightVirtualWidth, 0);
    // With the upright width above zero, this also keeps the wide width positive.
    EXPECT_GT(read.data->wideVirtualWidth, read.data->uprightVirtualWidth);
}

TEST(ScreenDevices, ABadListIsRefusedWithItsPlace) {
    struct Case {
        const char* what;
        const char* text;
        const char* message;
    };
    // Each message is only a part of the expected error. The first case spells out the file, the
    // entry's index and the advice; the cases with a bad number need only the path of the field,
    // such as devices[0].diagonalInches for a diagonal of 0.
    const Case cases[] = {
        {"no size in millimetres", R"({"devices": [{"name": "a", "width": 10, "height": 10}]})",
         "s.json: devices[0]: give the screen's \"diagonalInches\" or its \"pixelsPerInch\", one of the two"},
        {"both sizes", R"({"devices": [{"name": "a", "width": 10, "height": 10, "diagonalInches": 5,
                                        "pixelsPerInch": 96}]})",
         "one of the two"},
        {"a diagonal of nothing",
         R"({"devices": [{"name": "a", "width": 10, "height": 10, "diagonalInches": 0}]})",
         "s.json: devices[0].diagonalInches"},
        {"a negative density",
         R"({"devices": [{"name": "a", "width": 10, "height": 10, "pixelsPerInch": -96}]})",
         "s.json: devices[0].pixelsPerInch"},
        {"an upright width of nothing",
         R"({"uprightVirtualWidth": 0, "devices": [{"name": "a", "width": 10, "height": 10, "pixelsPerInch": 96}]})",
         "s.json: uprightVirtualWidth"},
        {"an empty list", R"({"devices": []})", "the list of known screens is empty"},
    };
    for (const Case& c : cases) {
        const auto read = content::ScreenDevices::parse(c.text, "s.json");
        EXPECT_FALSE(read.ok()) << c.what;
        EXPECT_NE(read.error.find(c.message), std::string::npos) << c.what << ": " << read.error;
    }
}

}  // namespace

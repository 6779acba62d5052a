// The vehicle styles file: the shipped one gives every racer and traffic model its shape, traffic
// copies take the colours in turn, and a file the builder could not draw is refused by name.
#include "content/models/VehicleStyles.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using content::VehicleStyles;

// Checks the shipped vehicle styles by value and the parser by its error texts. The first test
// makes sure the shipped file was accepted before it looks models up with find, which gives null
// for an unknown id. It then asks vehicleStyle for the same traffic car twice, because that call
// moves on to the next traffic colour each time. The second test feeds short JSON texts to parse
// and compares the whole message, which names the file, the path to the key and the value found.
TEST(VehicleStyles, TheShippedFileShapesEveryVehicle) {
    // The refusal text is read only when the check fails, which is exactly when the optional holds
    // one.
    ASSERT_FALSE(VehicleStyles::shippedRefusal().has_value()) << *VehicleStyles::shippedRefusal();
    const VehicleStyles& shipped = VehicleStyles::shipped();
    const std::vector<std::string> ids = shipped.ids();
    EXPECT_EQ(ids.size(), 14u);
    for (const char* id : {"vehicle.hatchback", "vehicle.prototype", "traffic.car", "traffic.tractor"})
        EXPECT_NE(shipped.find(id), nullptr) << id;
    EXPECT_EQ(shipped.find("vehicle.spaceship"), nullptr);

    // Values as the builder knew them before they moved into the file.
    const content::VehicleStyle& bus = *shipped.find("traffic.bus");
    EXPECT_FLOAT_EQ(bus.length, 11.0f);
    EXPECT_TRUE(bus.windowBand);
    // The file gives colours from 0 to 255 and the style holds them from 0 to 1, so 235 is read as
    // about 0.92.
    EXPECT_FLOAT_EQ(bus.body.r, 235.0f / 255.0f);
    const content::VehicleStyle& hatchback = *shipped.find("vehicle.hatchback");
    EXPECT_FLOAT_EQ(hatchback.clearance, content::VehicleStyle{}.clearance)
        << "a key left out keeps the default";
    EXPECT_FALSE(hatchback.trafficBody);

    // Traffic cars take the traffic colours in turn, so two copies in a row differ.
    EXPECT_TRUE(shipped.find("traffic.car")->trafficBody);
    content::VehicleStyle first, second;
    ASSERT_TRUE(content::vehicleStyle("traffic.car", first));
    ASSERT_TRUE(content::vehicleStyle("traffic.car", second));
    // The two calls get different colours, and the mesh key has to tell them apart.
    EXPECT_NE(first.meshKey, second.meshKey);
    // With a single colour, taking turns would give each copy the same one.
    EXPECT_GE(shipped.TrafficColors().size(), 2u);
}

TEST(VehicleStyles, AFileTheBuilderCouldNotDrawIsRefusedByName) {
    // A valid colour list shared by most cases, so that each text has just the one mistake its
    // message names.
    const std::string colors = R"("trafficColors": [[10, 20, 30]])";
    struct Case {
        std::string text;
        // Empty when the text has to be accepted.
        std::string error;
    };
    // The limits differ in kind: a length of 0 is refused, while a clearance may be 0 but not
    // negative. A misspelt key is an error with a suggestion, since ignoring it would quietly
    // leave the default in place.
    const std::vector<Case> cases{
        {"{" + colors + R"(, "styles": {"v": {"length": 4.5, "body": "traffic"}}})", ""},
        {"{" + colors + R"(, "styles": {"v": {"lenght": 4.5}}})",
         R"(styles.v.lenght: unknown key (did you mean "length"?))"},
        {"{" + colors + R"(, "styles": {"v": {"length": 0}}})", "styles.v.length: must be above 0, found 0"},
        {"{" + colors + R"(, "styles": {"v": {"width": 1e6}}})",
         "styles.v.width: must be at most 50, found 1e+06"},
        {"{" + colors + R"(, "styles": {"v": {"clearance": -1}}})",
         "styles.v.clearance: must lie from 0 to 50, found -1"},
        {"{" + colors + R"(, "styles": {"v": {"body": [300, 0, 0]}}})",
         "styles.v.body[0]: must lie from 0 to 255, found 300"},
        {"{" + colors + R"(, "styles": {"v": {"body": "red"}}})",
         R"(styles.v.body: expected [red, green, blue] or "traffic", found a text ("red"))"},
        {"{" + colors + R"(, "styles": {"v": {"spoiler": 1}}})",
         "styles.v.spoiler: expected a boolean, found the number 1"},
        {"{" + colors + R"(, "styles": {}})",
         "styles: expected an object of at least one style, found an object"},
        {R"({"trafficColors": [], "styles": {"v": {}}})",
         "trafficColors: expected a list of at least one colour, found a list"},
        {R"({"styles": {"v": {}}})", R"((top level): missing required key "trafficColors")"},
    };
    for (const Case& c : cases) {
        const VehicleStyles::Result result = VehicleStyles::parse(c.text, "vehicles.json");
        // The second argument of parse serves only as the name in front of the message. The whole
        // text is compared, so a change of wording in the parser has to be made here too.
        EXPECT_EQ(result.error, c.error.empty() ? "" : "vehicles.json: " + c.error) << c.text;
        EXPECT_EQ(result.ok(), c.error.empty()) << c.text;
    }
}

}  // namespace

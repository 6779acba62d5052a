// The traffic settings reader: the shipped file loads with its values, and every kind of broken
// file is refused with one message naming the file, the key and the fault.
#include "content/TrafficSettings.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/storage/LogCapture.h"

namespace {

using Json = nlohmann::ordered_json;
using content::TrafficSettings;

// The refusal tests start from the shipped file, which this helper parses into plain JSON after
// checking that the reader accepts it. Each case then breaks one thing in that copy, or supplies a
// text of its own, and TrafficSettings::parse must refuse the result with a message that starts
// with the file name and holds all the case's fragments. Separate tests pin the shipped values and
// the fallback for a missing file.
Json shipped() {
    const auto result =
        TrafficSettings::loadFile(std::filesystem::path(SLIPSTREAM_RESOURCE_DIR) / "traffic.json");
    EXPECT_TRUE(result.ok()) << result.error;
    std::ifstream in(std::filesystem::path(SLIPSTREAM_RESOURCE_DIR) / "traffic.json");
    return Json::parse(in);
}

// These numbers repeat the ones in traffic.json, so a change to one of them there has to be made
// here as well.
TEST(TrafficSettingsTest, TheShippedFileLoadsWithItsValues) {
    const auto result =
        TrafficSettings::loadFile(std::filesystem::path(SLIPSTREAM_RESOURCE_DIR) / "traffic.json");
    ASSERT_TRUE(result.ok()) << result.error;
    const TrafficSettings& s = *result.settings;
    EXPECT_FLOAT_EQ(s.traffic.mass, 1000.0f);
    EXPECT_EQ(s.traffic.colliderSize, glm::vec3(1.8f, 1.2f, 4.0f));
    EXPECT_FLOAT_EQ(s.traffic.dangerAheadLength, 40.0f);
    EXPECT_FLOAT_EQ(s.traffic.indicatorBlinkTime, 0.25f);
    EXPECT_FLOAT_EQ(s.traffic.prepareRandomLaneT, 1.2f);
    EXPECT_FLOAT_EQ(s.traffic.shotSpeedMin, 12.0f);
    EXPECT_FLOAT_EQ(s.traffic.shotSpeedMax, 20.0f);
    EXPECT_EQ(s.randomOrders.odds, 12);
}

// One way to break the file. Exactly one of edit and text is set in each row; the test looks at
// text first and calls edit only when text is null.
struct Broken {
    const char* name;
    std::function<void(Json&)> edit;  // applied to the shipped file, unless text is given
    const char* text;
    std::vector<std::string> fragments;  // all in the message
};

// GoogleTest finds this overload by its name and argument type and prints the case's name in
// failures, where it would otherwise dump the raw bytes of the struct.
void PrintTo(const Broken& b, std::ostream* out) {
    *out << b.name;
}

class TrafficSettingsRefusalTest : public ::testing::TestWithParam<Broken> {};

// An edited case is written back to text before parsing, so both kinds of case enter the reader
// the same way.
TEST_P(TrafficSettingsRefusalTest, RefusesWithOneClearMessage) {
    const Broken& b = GetParam();
    std::string text;
    if (b.text != nullptr) {
        text = b.text;
    } else {
        Json document = shipped();
        b.edit(document);
        text = document.dump();
    }
    const auto result = TrafficSettings::parse(text, "data/traffic.json");
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error.rfind("data/traffic.json: ", 0), 0u) << result.error;
    for (const std::string& fragment : b.fragments)
        EXPECT_NE(result.error.find(fragment), std::string::npos) << result.error << " lacks " << fragment;
}

// A duplicate key needs raw text, because a Json object holds one value per key and could not
// express it. Several edits change only one of two related values and lean on the shipped other: a
// speedMax of 8 is wrong because speedMin is 12, and a forceChangeDistance of 50 because
// aheadLength is 40. Changing those shipped values can therefore make a case valid. The last row
// uses 2^64 - 1, which a signed 64-bit integer cannot hold, and expects the message to quote it
// unwrapped.
const Broken brokenFiles[] = {
    {"NotJson", nullptr, R"({"body": )", {"not valid JSON"}},
    {"TopLevelList", nullptr, "[]", {"(top level)", "expected an object"}},
    {"DuplicateKey", nullptr, R"({"body": {"mass": 1, "mass": 2}})", {"body.mass", "given twice"}},
    {"UnknownSection", [](Json& d) { d["bodies"] = Json::object(); }, nullptr, {"bodies", "unknown section"}},
    {"MissingSection", [](Json& d) { d.erase("shot"); }, nullptr, {"missing required section \"shot\""}},
    {"UnknownKey", [](Json& d) { d["body"]["weight"] = 3; }, nullptr, {"body.weight", "unknown key"}},
    {"MissingKey", [](Json& d) { d["danger"].erase("sideLength"); }, nullptr, {"danger", "\"sideLength\""}},
    {"TextForNumber",
     [](Json& d) { d["body"]["mass"] = "heavy"; },
     nullptr,
     {"body.mass", "expected a number", "heavy"}},
    {"ZeroMass", [](Json& d) { d["body"]["mass"] = 0; }, nullptr, {"body.mass", "above 0"}},
    {"FlatBox",
     [](Json& d) {
         // Only the middle number is zero, and the message must point at it by its index counted
         // from zero, hence [1].
         d["body"]["colliderSize"] = {2.0, 0.0, 4.0};
     },
     nullptr,
     {"body.colliderSize[1]"}},
    {"ShortVector",
     [](Json& d) {
         // Two numbers where three are needed; the message has to show the expected form.
         d["body"]["colliderCenter"] = {0.0, 1.0};
     },
     nullptr,
     {"body.colliderCenter", "[x, y, z]"}},
    {"ForceBeyondReach",
     [](Json& d) { d["danger"]["forceChangeDistance"] = 50; },
     nullptr,
     {"danger.forceChangeDistance", "aheadLength"}},
    {"ProbeOverTheBox",
     [](Json& d) { d["danger"]["rayHeight"] = 2.0; },
     nullptr,
     {"danger.rayHeight", "top"}},
    {"NoBlink",
     [](Json& d) { d["laneChanges"]["indicatorBlinkTime"] = 0; },
     nullptr,
     {"laneChanges.indicatorBlinkTime", "above 0"}},
    {"WindowUpsideDown",
     [](Json& d) { d["laneChanges"]["maxDistRandomLane"] = 60; },
     nullptr,
     {"laneChanges.maxDistRandomLane", "above 80"}},
    {"ChanceAboveOne",
     [](Json& d) { d["shots"]["shotChance"] = 1.5; },
     nullptr,
     {"shots.shotChance", "1 or less"}},
    {"ShotSpeedsUpsideDown",
     [](Json& d) { d["shot"]["speedMax"] = 8; },
     nullptr,
     {"shot.speedMax", "speedMin (12) or more", "found 8"}},
    {"NegativeLifetime", [](Json& d) { d["shot"]["lifetime"] = -1; }, nullptr, {"shot.lifetime"}},
    {"FractionalOdds",
     [](Json& d) { d["randomOrders"]["odds"] = 1.5; },
     nullptr,
     {"randomOrders.odds", "whole number"}},
    {"OddsAboveAThousand", [](Json& d) { d["randomOrders"]["odds"] = 1200; }, nullptr, {"randomOrders.odds"}},
    {"OddsPastTheSigned64BitRange",
     [](Json& d) { d["randomOrders"]["odds"] = UINT64_MAX; },
     nullptr,
     {"randomOrders.odds", "18446744073709551615 is out of range"}},
};

// The lambda makes each row's name the suffix of its test name. GoogleTest requires such names to
// be unique and made of letters, digits or underscores, so a new row's name must keep to that.
INSTANTIATE_TEST_SUITE_P(Traffic, TrafficSettingsRefusalTest, ::testing::ValuesIn(brokenFiles),
                         [](const auto& param) { return std::string(param.param.name); });

// loadOrDefault returns plain settings and not a result, so the log is the only place where the
// failure shows. The capture is created before the call in order to catch it.
TEST(TrafficSettingsTest, AMissingFileIsLoggedOnceAndTheDefaultsApply) {
    LogCapture log;
    const TrafficSettings settings = TrafficSettings::loadOrDefault("no/such/traffic.json");
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("no/such/traffic.json"), std::string::npos);
    // Compared with a freshly built OpponentSettings and not with a number, so the test still
    // holds when the default changes.
    EXPECT_FLOAT_EQ(settings.traffic.timeBetweenShots, OpponentSettings{}.timeBetweenShots);
}

}  // namespace

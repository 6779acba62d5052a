// The spawn data file: the shipped one loads and races harder checkpoint by checkpoint on real
// pools and real gate volumes; bad files are refused with one message naming file, place and fault.
#include "content/SpawnSettings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "SpawnFixture.h"

namespace {

using spawn_test::SpawnFixture;

// Checks the spawn data in two ways: how the reader takes good and bad text, and how races on the
// shipped data turn out. Bad input is mostly a copy of the shipped JSON spoilt in one place, and
// the whole message from parse is compared. For the races, drive loads the file into a real
// spawner, runs at a steady speed and splits the recorder's notes into stretches between gates;
// the tests compare those stretches or let reached set them against the checkpoint times. Indexes
// and figures here follow the shipped file and change with it.
const std::filesystem::path shipped = std::filesystem::path(SLIPSTREAM_RESOURCE_DIR) / "spawn.json";

TEST(SpawnSettingsTest, TheShippedFileHasEveryKindAndAtLeastFivePatterns) {
    const auto result = content::SpawnSettings::loadFile(shipped);
    ASSERT_TRUE(result.ok()) << result.error;
    const auto& data = *result.data;
    for (PoolObjType type :
         {PoolObjType::Turbo, PoolObjType::Checkpoint, PoolObjType::Opponent, PoolObjType::Coin,
          PoolObjType::Opponent_Slow, PoolObjType::Ramp, PoolObjType::RampCoin}) {
        EXPECT_TRUE(std::any_of(data.spawnList.begin(), data.spawnList.end(), [&](const SpawnObj& e) {
            return e.type == type;
        })) << static_cast<int>(type);
    }
    EXPECT_GE(data.patternList.size(), 5u);
    // The sum has to be 100 because draws past a smaller sum would all go to the last pattern and
    // raise its share unseen.
    float odds = 0.0f;
    for (const SpawnPattern& p : data.patternList)
        odds += p.oddsPerCent;
    EXPECT_FLOAT_EQ(odds, 100.0f);
    EXPECT_FLOAT_EQ(data.spawnDist, 100.0f);
}

TEST(SpawnSettingsTest, BadFilesAreRefusedWithOneMessageNamingThePlace) {
    const auto text = [] {
        std::ifstream in(shipped);
        return nlohmann::ordered_json::parse(in);
    }();
    struct Case {
        const char* what;
        std::function<void(nlohmann::ordered_json&)> spoil;
        std::string message;  // after "spawn.json: "
    };
    using J = nlohmann::ordered_json;
    // The cases rest on the order of the shipped entries: erasing entry 3 has to remove the only
    // RampCoin, erasing entry 0 the only Checkpoint, and pattern 0 has odds of 25, so that 26
    // brings the sum to 101.
    const std::vector<Case> cases{
        {"unknown key", [](J& j) { j["spawnList"][1]["prority"] = 1; }, "spawnList[1].prority: unknown key"},
        {"missing key", [](J& j) { j["spawnList"][0].erase("distDelta_BS"); },
         "spawnList[0]: missing required key \"distDelta_BS\""},
        {"unknown kind", [](J& j) { j["spawnList"][2]["type"] = "Rocket"; },
         "spawnList[2].type: unknown kind \"Rocket\" (one of Turbo, Checkpoint, Opponent, Coin, "
         "Opponent_Slow, "
         "Ramp, RampCoin)"},
        {"negative priority", [](J& j) { j["spawnList"][0]["priority"] = -1; },
         "spawnList[0].priority: must be 0 or more, found -1"},
        {"priority past the signed 64-bit range", [](J& j) { j["spawnList"][0]["priority"] = UINT64_MAX; },
         "spawnList[0].priority: the number 18446744073709551615 is out of range"},
        {"fractional priority", [](J& j) { j["spawnList"][0]["priority"] = 1.5; },
         "spawnList[0].priority: expected a whole number, found the number 1.5"},
        {"min above max", [](J& j) { j["spawnList"][1]["startDistMin_F"] = 900; },
         "spawnList[1].startDistMin_F: is above startDistMax_F (900 > 550)"},
        {"step away from the end", [](J& j) { j["spawnList"][4]["distDelta_F"] = 6; },
         "spawnList[4].distDelta_F: is positive but the end range lies below the start range"},
        {"ramp without coins", [](J& j) { j["spawnList"].erase(3); },
         "spawnList: a Ramp entry needs a RampCoin entry for the coins of its run-up"},
        {"coins without patterns", [](J& j) { j.erase("patternList"); },
         "patternList: a Coin entry is placed by pattern, but there are no patterns"},
        {"no checkpoint", [](J& j) { j["spawnList"].erase(0); },
         "spawnList: no Checkpoint entry: the race could never gain time"},
        {"odds above 100", [](J& j) { j["patternList"][0]["oddsPerCent"] = 26; },
         "patternList: the odds add up to 101 per cent: the patterns past 100 would never be laid"},
        {"unknown lane", [](J& j) { j["patternList"][1]["elements"][2]["laneId"] = "Centre"; },
         "patternList[1].elements[2].laneId: unknown lane \"Centre\" (one of Left, MiddleLeft, Middle, "
         "MiddleRight, Right)"},
        {"empty pattern", [](J& j) { j["patternList"][5]["elements"] = J::array(); },
         "patternList[5].elements: a pattern needs at least one coin"},
        {"pattern name twice", [](J& j) { j["patternList"][2]["name"] = "Line"; },
         "patternList[2].name: \"Line\" is used by an earlier pattern"},
        {"spawn distance", [](J& j) { j["spawnDist"] = 0; }, "spawnDist: must be above 0"},
        // Each element is placed coin by coin: a list this long used to stall the spawner.
        {"pattern too long",
         [](J& j) {
             // The copies are all of one valid element, so the length is the only fault.
             j["patternList"][0]["elements"] = J(std::vector<J>(100000, j["patternList"][0]["elements"][0]));
         },
         "patternList[0].elements: has 100000 entries, more than the 1000 allowed"},
        {"spawn list too long", [](J& j) { j["spawnList"] = J(std::vector<J>(1001, j["spawnList"][0])); },
         "spawnList: has 1001 entries, more than the 1000 allowed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        J spoilt = text;
        c.spoil(spoilt);
        const auto result = content::SpawnSettings::parse(spoilt.dump(), "spawn.json");
        EXPECT_FALSE(result.ok());
        EXPECT_EQ(result.error, "spawn.json: " + c.message);
    }
    // Written as raw text because a parsed JSON object holds one value per key, so no change to
    // the copy could give a key twice.
    const auto twice = content::SpawnSettings::parse(
        R"({"spawnDist": 100, "spawnDist": 90, "spawnList": []})", "spawn.json");
    EXPECT_EQ(twice.error, "spawn.json: spawnDist: the key is given twice");
    EXPECT_EQ(
        content::SpawnSettings::parse("{ nope", "spawn.json").error.rfind("spawn.json: not valid JSON", 0),
        0u);
}

class SpawnTuningTest : public SpawnFixture {
protected:
    // Objects count in the stretch during which they were laid. That happens 100 units ahead of
    // the player, so some of those counted here stand beyond gateZ.
    struct Stretch {
        float gateZ = 0.0f;
        int opponents = 0;  // normal and slow traffic laid during the stretch
        int items = 0;      // coins and turbo items
    };

    // Drives straight at `speed` above the traffic (only the tall gates reach the racer's box) and
    // returns the stretches between the gates it crossed.
    std::vector<Stretch> drive(float speed, int gates) {
        // The spawner is made empty and filled before startRace, because the start of the race
        // draws the first places from the list.
        SpawnManager& s = makeSpawner({});
        EXPECT_EQ(content::SpawnSettings::loadInto(shipped, s), std::nullopt);
        startRace();
        player->transform().setPosition({0.0f, 1.2f, 0.0f});
        driver->speed = speed;
        std::vector<Stretch> out(1);
        // Notes below this index are already counted. It starts at 0 with every drive, so a caller
        // that drives twice must clear the recorder in between, or old gates would count again.
        size_t seen = 0;
        // The last element is the stretch still open, so the loop runs until there are gates + 1
        // of them. The cap ends a run in which the gates stop coming; the result is then shorter
        // than asked for, so a caller must check the size before indexing it.
        for (int i = 0; i < 200000 && static_cast<int>(out.size()) <= gates; ++i) {
            steps(1);
            for (; seen < recorder->notes.size(); ++seen) {
                const auto& n = recorder->notes[seen];
                if (n.name == "SpawnOpponent") ++out.back().opponents;
                if (n.name == "SpawnItem") ++out.back().items;
                if (n.name == "CheckpointCrossing") {
                    out.back().gateZ = z();
                    out.emplace_back();
                }
            }
        }
        // Drops the open stretch, which has no gate at its end.
        out.pop_back();
        return out;
    }
    // Gates reached before the time runs out, at a steady speed, with the build's checkpoint times.
    static int reached(const std::vector<Stretch>& stretches, float speed) {
        const std::vector<float> times{30, 25, 22, 20, 18, 16, 15};
        float deadline = 0.0f;
        for (size_t k = 0; k < stretches.size(); ++k) {
            // Unused time carries over, so the limits add up to 30, 55, 77 and so on, with 15 more
            // for each stretch past the seventh. At 50 u/s the first gate must lie within 1500
            // units and the second within 2750; if only the second lies farther, the answer is 1.
            deadline += times[std::min(k, times.size() - 1)];
            if (stretches[k].gateZ / speed > deadline) return static_cast<int>(k);
        }
        return static_cast<int>(stretches.size());
    }
};

TEST_F(SpawnTuningTest, EveryCheckpointMovesTheNextGateFartherAndTheTrafficCloser) {
    const float speed = 70.0f;
    const auto stretches = drive(speed, 8);
    ASSERT_EQ(stretches.size(), 8u);
    std::printf("stretch  gate z  length  opponents/km  items/km\n");
    for (size_t k = 0; k < stretches.size(); ++k) {
        const float from = k == 0 ? 0.0f : stretches[k - 1].gateZ;
        const float length = stretches[k].gateZ - from;
        std::printf("%7zu  %6.0f  %6.0f  %12.1f  %8.1f\n", k + 1, stretches[k].gateZ, length,
                    1000.0f * static_cast<float>(stretches[k].opponents) / length,
                    1000.0f * static_cast<float>(stretches[k].items) / length);
    }
    const auto length = [&](size_t k) {
        return stretches[k].gateZ - (k == 0 ? 0.0f : stretches[k - 1].gateZ);
    };
    const auto density = [&](size_t k) { return static_cast<float>(stretches[k].opponents) / length(k); };
    // Lengths are drawn from a range, so a later stretch may come out shorter within the slack.
    // The check of the seventh against the second below demands the real growth.
    for (size_t k = 2; k < stretches.size(); ++k)
        EXPECT_GT(length(k), length(k - 1) - 101.0f) << "gates spread out (one draw of 100 apart at most)";
    EXPECT_GT(length(6), length(1) + 400.0f);
    EXPECT_GT(density(5), density(0) * 1.3f) << "traffic closes up";
}

TEST_F(SpawnTuningTest, AGoodPlayerReachesSeveralCheckpointsAndASlowOneTwoOrThree) {
    const std::vector<std::pair<float, std::pair<int, int>>> rows{
        {50.0f, {1, 3}}, {60.0f, {3, 5}}, {70.0f, {5, 7}}};
    for (const auto& [speed, range] : rows) {
        SCOPED_TRACE(speed);
        // Eight gates are one more than the highest bound of 7, so the end of the drive cannot
        // pass for the end of the time.
        const auto stretches = drive(speed, 8);
        const int gates = reached(stretches, speed);
        std::printf("steady %.0f u/s: %d checkpoints before the time runs out\n", speed, gates);
        EXPECT_GE(gates, range.first);
        EXPECT_LE(gates, range.second);
        EventManager::OnEndRace();
        spawner->gameObject().setActive(false);
        // The next drive reads the notes from index 0 and measures its gates from z 0, so recorder
        // and player both go back to the beginning.
        recorder->clear();
        player->transform().setPosition({0.0f, 1.2f, 0.0f});
    }
}

}  // namespace

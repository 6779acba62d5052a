// The whole path of a retune: the sheet service on loopback serves the shipped documents with one
// value changed, and a headless run pointed at it through remoteconfig.json races on that value.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "content/RemoteDocuments.h"
#include "engine/app/TemporaryFolder.h"
#include "tools/sheet-service/SheetService.h"

namespace {

// Runs the game's own binary as a child process against a sheet service that lives in the test
// process. SetUp writes the served documents, two of them edited, and starts the service;
// settings() points the game at an address, run() plays one race, and firstStartRace() reads from
// its trace the tuning the race began with. settings() has to come before run(). The progress
// folder is kept between the runs of one test, so a later run sees what an earlier one left there.
constexpr const char* pass = "retunethegamefromasheet";

// Looks for the event as plain text first, so only the matching line is parsed. A missing trace
// file reads as one without lines and gives nullopt, like a trace without a StartRace.
std::optional<nlohmann::json> firstStartRace(const std::filesystem::path& trace) {
    std::ifstream in(trace);
    std::string line;
    while (std::getline(in, line)) {
        if (line.find("\"event\":\"StartRace\"") == std::string::npos) continue;
        return nlohmann::json::parse(line)["args"];
    }
    return std::nullopt;
}

class RemoteConfigHeadless : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(root.path().empty());
        std::filesystem::create_directories(root.path() / "served");
        std::filesystem::create_directories(root.path() / "progress");
        const auto made = content::RemoteDocuments::fromDataFolder(SLIPSTREAM_RESOURCE_DIR);
        ASSERT_TRUE(made.ok()) << made.error;
        for (const auto& document : made.documents) {
            // The ordered kind of JSON keeps the keys in the document's own order when it is
            // written out again; the plain kind would sort them by name.
            auto json = nlohmann::ordered_json::parse(document.json);
            if (document.dataName == "generalConfig") {
                json["sheets"]["general"]["meters_factor"] = 21.5;
                json["version"] = "designer-2";
            }
            if (document.dataName == "checkpoints") {
                json["sheets"]["shotsOff"]["t0"] = 44;
                json["version"] = "designer-2";
            }
            // The stream is a temporary, so the file is closed at the end of the statement and
            // complete before the service starts.
            std::ofstream(root.path() / "served" / (document.dataName + ".json")) << json.dump(1);
        }
        service.emplace(tools::SheetService::Options{.folder = root.path() / "served", .passPhrase = pass});
        std::string error;
        ASSERT_TRUE(service->start(error)) << error;
    }

    void settings(const std::string& url, const std::string& databaseType = "Real") {
        std::ofstream(root.path() / "progress" / "remoteconfig.json") << nlohmann::json{
            {"webServiceUrl", url},
            {"passPhrase", pass},
            {"printDebug", true},
            {"databaseType", databaseType}}.dump();
    }

    // Returns the game's exit code, or -1 when it did not exit normally, so a crash can't pass for
    // 0. Its error output goes to log.txt, which each run overwrites.
    int run(const std::filesystem::path& trace) {
        const std::string command = std::string(SLIPSTREAM_BINARY) +
                                    " --headless --races 1 --seed 7 --data-dir " +
                                    (root.path() / "progress").string() + " --trace " + trace.string() +
                                    " >/dev/null 2>" + (root.path() / "log.txt").string();
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Declared before service, so it is destroyed after it: the service never outlives the folder
    // object it serves from.
    engine::TemporaryFolder root{"slipstream-remote-run"};
    std::optional<tools::SheetService> service;
};

TEST_F(RemoteConfigHeadless, AChangedValueOfTheServiceReachesTheRacesStartRace) {
    settings(service->baseUrl());
    ASSERT_EQ(run(root.path() / "trace.jsonl"), 0);
    const auto start = firstStartRace(root.path() / "trace.jsonl");
    ASSERT_TRUE(start.has_value());
    EXPECT_EQ((*start)["metersFactor"], 21.5);
    // The edited t0 of the shotsOff sheet arrives as the first checkpoint time.
    EXPECT_EQ((*start)["checkpointTimes"][0], 44.0);
    EXPECT_EQ((*start)["turbosToEnable"], 3);  // unchanged values stay as data/ has them
    EXPECT_GE(service->requestCount("GetData"), 2u);
    // A second start the same day does not download again (Real) and plays data/'s values.
    ASSERT_EQ(run(root.path() / "again.jsonl"), 0);
    const auto again = firstStartRace(root.path() / "again.jsonl");
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ((*again)["metersFactor"], 15.0);
    // The download went to the cache: a start that asks (Test), with the service gone, plays it.
    service->stop();
    settings(service->baseUrl(), "Test");
    ASSERT_EQ(run(root.path() / "offline.jsonl"), 0);
    const auto offline = firstStartRace(root.path() / "offline.jsonl");
    ASSERT_TRUE(offline.has_value());
    EXPECT_EQ((*offline)["metersFactor"], 21.5);
}

TEST_F(RemoteConfigHeadless, WithTheServiceUnreachableTheShippedCopyServes) {
    service->stop();
    settings("http://127.0.0.1:9");  // nothing listens on the discard port
    ASSERT_EQ(run(root.path() / "trace.jsonl"), 0);
    const auto start = firstStartRace(root.path() / "trace.jsonl");
    ASSERT_TRUE(start.has_value());
    EXPECT_EQ((*start)["metersFactor"], 15.0);
    std::ifstream log(root.path() / "log.txt");
    std::stringstream read;
    read << log.rdbuf();
    const std::string text = read.str();
    EXPECT_NE(text.find("[GoogleSpreadsheets][generalConfig] data ok"), std::string::npos);
    // settings() turns printDebug on, so this covers the debug lines too: the pass phrase must not
    // show up in them.
    EXPECT_EQ(text.find(pass), std::string::npos);
}

}  // namespace

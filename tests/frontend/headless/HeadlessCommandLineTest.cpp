// The headless command line as a player or a script meets it: JSON lines per race, and usage
// errors with exit code 2.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <array>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

// Each test runs the built program through runSlipstream and judges it by its exit code and what
// it printed. Standard output is kept whole and split into JSON lines by the tests that need it.
// The bot test also reads the trace file the program writes, because the order of events is not in
// the race line. The last tests tell a command line that is wrong (2) from a variant whose content
// is refused (1).
struct CommandLineRun {
    int exitCode = -1;
    std::string out;
};

CommandLineRun runSlipstream(const std::string& arguments) {
    // The shell splits the arguments at spaces, so one string can carry several. Error output is
    // dropped, which leaves only the race lines in out.
    const std::string command = std::string(SLIPSTREAM_BINARY) + " " + arguments + " 2>/dev/null";
    CommandLineRun ran;
    FILE* pipe = popen(command.c_str(), "r");
    // exitCode stays -1 here, which no test expects, so a failed start cannot pass for a result.
    if (!pipe) return ran;
    std::array<char, 4096> buffer{};
    // A line longer than 4095 characters arrives in pieces, and appending joins them again.
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe))
        ran.out += buffer.data();
    // The output is read to its end first; pclose then waits for the program and gives its status.
    const int status = pclose(pipe);
    ran.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return ran;
}

TEST(HeadlessCommandLine, PrintsOneJsonLinePerRaceWithEveryField) {
    const CommandLineRun ran = runSlipstream("--headless --races 2 --seed 7 --json");
    ASSERT_EQ(ran.exitCode, 0);
    std::vector<nlohmann::json> lines;
    size_t start = 0;
    while (start < ran.out.size()) {
        const size_t end = ran.out.find('\n', start);
        // parse throws on text that is not JSON, so a stray log line on standard output fails the
        // test as well.
        lines.push_back(nlohmann::json::parse(ran.out.substr(start, end - start)));
        start = end + 1;
    }
    ASSERT_EQ(lines.size(), 2u);
    for (const char* field :
         {"race", "racer", "totalMeters", "distanceMeters", "comboMeters", "explosionsMeters", "turboMeters",
          "coins", "checkpoints", "continues", "raceTime", "frames", "doubledCoins", "tutorial"})
        EXPECT_TRUE(lines[1].contains(field)) << field;
    // Races are numbered from 0, so the second line carries 1.
    EXPECT_EQ(lines[1]["race"], 1);
}

// The bot ends each race through the save-me and score screens' own buttons: one continue, then
// give up, the count-up, double coins and back, in that order, each raised once.
TEST(HeadlessCommandLine, TheBotPressesThroughTheSaveMeOfferAndTheScoreScreen) {
    // The process id keeps test processes running side by side from sharing one trace file.
    const std::string trace = ::testing::TempDir() + "/race-end-trace-" + std::to_string(getpid()) + ".jsonl";
    const CommandLineRun ran =
        runSlipstream("--headless --races 1 --continues 1 --seed 42 --json --trace " + trace);
    ASSERT_EQ(ran.exitCode, 0);
    const nlohmann::json line = nlohmann::json::parse(ran.out.substr(0, ran.out.find('\n')));
    EXPECT_EQ(line["continues"], 1);
    EXPECT_EQ(line["doubledCoins"], true);
    EXPECT_EQ(line["coins"].get<int>() % 2, 0) << "the doubled coins are reported";

    std::vector<std::string> ends;
    FILE* f = std::fopen(trace.c_str(), "r");
    ASSERT_NE(f, nullptr);
    std::array<char, 8192> buffer{};
    // Each line is parsed straight from the buffer, so an event must fit in its 8191 characters.
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), f)) {
        const auto event = nlohmann::json::parse(buffer.data())["event"].get<std::string>();
        // Other events are skipped, and the wanted ones keep the order in which they were written.
        for (const char* wanted :
             {"RaceDead", "SaveMe", "DeadEnd", "EndScoreCounting", "DoubleScoreCoins", "EndRace"})
            if (event == wanted) ends.push_back(event);
    }
    std::fclose(f);
    // RaceDead stands twice: the single continue answers the first death through SaveMe, and the
    // second leads to DeadEnd. The whole list is compared, so a repeated, missing or swapped event
    // fails.
    const std::vector<std::string> expected{"RaceDead",         "SaveMe",           "RaceDead", "DeadEnd",
                                            "EndScoreCounting", "DoubleScoreCoins", "EndRace"};
    EXPECT_EQ(ends, expected);
}

TEST(HeadlessCommandLine, BadFlagsAndValuesGetUsageAndExitCodeTwo) {
    // Some rows are malformed, such as "5:100" where --press takes two numbers after the colon.
    // Others are well formed but lack the switch they go with, such as "--press 5:1,2" without
    // --frames or "--idle" without --headless. A variant path that does not exist also counts as
    // usage.
    for (const char* arguments : {"--no-such-flag",
                                  "--headless --races 0",
                                  "--headless --races many",
                                  "--headless --continues -1",
                                  "--variant /no/such/file.json",
                                  "--frames 10 --press 5:100",
                                  "--frames 10 --press x:1,2",
                                  "--frames 10 --shot 5",
                                  "--frames 10 --shot 0:a.png",
                                  "--press 5:1,2",
                                  "--headless --press 5:1,2",
                                  "--idle",
                                  "--frames 10 --pad 5:x",
                                  "--frames 10 --pad 5",
                                  "--frames 10 --pad -1:a",
                                  "--pad 5:a",
                                  "--headless --pad 5:a",
                                  "--headless --tuning",
                                  "--summary --tuning",
                                  "--end 5",
                                  "--frames 10 --end 0",
                                  "--frames 10 --end NoSuchEvent+5",
                                  "--frames 10 --end 5:a.png"}) {
        EXPECT_EQ(runSlipstream(arguments).exitCode, 2) << arguments;
    }
}

// Nobody at the wheel: the racer keeps its lane; the races still reach the score, for less.
TEST(HeadlessCommandLine, IdleRacesReachTheScore) {
    const auto ran = runSlipstream("--headless --idle --races 2 --seed 3 --json");
    ASSERT_EQ(ran.exitCode, 0);
    size_t lines = 0;
    // Lines are counted by their opening text, without parsing. Searching on from at + 1 steps
    // past the match just found; from at it would find the same one forever.
    for (size_t at = ran.out.find("{\"race\""); at != std::string::npos;
         at = ran.out.find("{\"race\"", at + 1))
        ++lines;
    EXPECT_EQ(lines, 2u) << ran.out;
}

TEST(HeadlessCommandLine, ARefusedVariantExitsWithOne) {
    const std::string broken = ::testing::TempDir() + "/broken-variant-" + std::to_string(getpid()) + ".json";
    FILE* f = std::fopen(broken.c_str(), "w");
    ASSERT_NE(f, nullptr);
    // The file exists and is valid JSON with only its value wrong, so the run gets past the usage
    // checks and ends with 1. It is closed before the run so that the program finds the full text.
    std::fputs("{\"gameDirection\": \"Sideways\"}", f);
    std::fclose(f);
    EXPECT_EQ(runSlipstream("--headless --races 1 --variant " + broken).exitCode, 1);
}

}  // namespace

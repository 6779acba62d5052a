// The program meets bad input the way a script or a designer would feed it: each probe gives one
// clear message and the documented exit code (2 for usage, 1 for refused data), never a signal,
// a hang or a silently changed value.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/storage/TempDir.h"

namespace {

struct ProbeRun {
    int exitCode = -1;  // -1: ended by a signal or the time limit
    std::string errors;
};

// Runs the game with a time limit; standard output is dropped, the error lines are kept.
ProbeRun runProbe(const std::string& arguments, const std::string& errorFile,
                  const std::string& before = "") {
    const std::string command = before + "timeout -s KILL 60 " + std::string(SLIPSTREAM_BINARY) + " " +
                                arguments + " >/dev/null 2>" + errorFile + " </dev/null";
    const int status = std::system(command.c_str());
    ProbeRun ran;
    // The shell reports a child ended by a signal as 128 + the signal.
    ran.exitCode = WIFEXITED(status) && WEXITSTATUS(status) < 128 ? WEXITSTATUS(status) : -1;
    std::ifstream in(errorFile);
    std::stringstream text;
    text << in.rdbuf();
    ran.errors = text.str();
    return ran;
}

size_t lines(const std::string& text) {
    size_t count = 0;
    for (const char c : text)
        count += c == '\n' ? 1 : 0;
    return count;
}

TEST(BadInputProbes, EachGivesOneClearMessageAndItsExitCode) {
    TempDir folder;
    const std::string deep = folder.file("deep.json");
    std::ofstream(deep) << "{\"about\":" << std::string(100000, '[') << std::string(100000, ']')
                        << ",\"x\":1}";
    const std::string fifo = folder.file("pipe.json");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string plainFile = folder.file("progress-here");
    std::ofstream(plainFile) << "not a folder";

    struct Case {
        std::string arguments;
        int exitCode;
        std::string message;  // found in the error output, which holds only this message
        size_t messageLines = 1;
    };
    const std::vector<Case> cases{
        // Usage: plain words, no 309-digit bound, no silent wrap of a seed.
        {"--headless --races abc", 2, "--races: expected a whole number from 1 to 1000000, found \"abc\"", 2},
        {"--headless --races 0", 2, "--races: expected a whole number from 1 to 1000000, found \"0\"", 2},
        {"--headless --seed -1", 2, "--seed: expected a whole number from 0 to 18446744073709551615", 2},
        {"--headless --seed 18446744073709551616", 2, "found \"18446744073709551616\"", 2},
        {"--headless --seed ''", 2, "--seed: expected a whole number", 2},
        {"--headless --continues 1e3", 2, "--continues: expected a whole number from 0 to 1000", 2},
        {"--headless --summary", 2, "excludes", 2},
        {"--frames abc", 2, "--frames: expected a whole number from 1 to 10000000, found \"abc\"", 2},
        {"--size 720xabc", 2, "--size: expected a whole number from 1 to 16384, found \"abc\"", 2},
        {"--bench-frames 0", 2, "--bench-frames: expected a whole number from 1 to 10000000, found \"0\"", 2},
        {"--summary --races 3", 2, "--races requires --headless", 2},
        // Refused data: the file, the place and what is wrong.
        {"--summary --variant " + deep, 1, deep + ": about[0][0]"},
        {"--summary --variant /dev/zero", 1, "/dev/zero: cannot be read (it is not a regular file)"},
        {"--summary --variant " + fifo, 1, fifo + ": cannot be read (it is not a regular file)"},
        {"--headless --variant " + deep, 1, "nested deeper than 64 levels"},
        // A data folder that cannot hold saved progress is refused before anything is played.
        {"--headless --data-dir /dev/null", 1, "--data-dir /dev/null: is not a folder"},
        {"--headless --data-dir " + plainFile, 1, "is not a folder"},
        {"--headless --data-dir " + plainFile + "/below", 1, "cannot be made"},
    };
    for (const Case& c : cases) {
        const ProbeRun ran = runProbe(c.arguments, folder.file("errors.txt"));
        EXPECT_EQ(ran.exitCode, c.exitCode) << c.arguments << "\n" << ran.errors;
        EXPECT_NE(ran.errors.find(c.message), std::string::npos) << c.arguments << "\n" << ran.errors;
        EXPECT_EQ(lines(ran.errors), c.messageLines) << c.arguments << "\n" << ran.errors;
    }
}

TEST(BadInputProbes, AGivenDataFolderMakesNoTemporaryOneAndStaleOnesOfKilledRunsGo) {
    namespace fs = std::filesystem;
    // The runs get a temporary folder of their own, so runs of other tests neither see nor clear
    // what this one plants.
    TempDir temp;
    const std::string inTemp = "TMPDIR=" + temp.path().string() + " ";
    // What a killed run leaves: our pattern with the id of a process that has gone.
    const fs::path stale = temp.path() / "slipstream-headless-Zz9Qk1";
    fs::create_directories(stale);
    std::ofstream(stale / "owner") << 999999999 << "\n";
    // A look-alike name that is not our pattern stays, and so does the folder of a live process.
    const fs::path foreign = temp.path() / "slipstream-headless-foreign";
    fs::create_directories(foreign);
    const fs::path live = temp.path() / "slipstream-headless-Live01";
    fs::create_directories(live);
    std::ofstream(live / "owner") << getpid() << "\n";

    TempDir data;
    const ProbeRun given =
        runProbe("--headless --races 1 --data-dir " + data.path().string(), data.file("e.txt"), inTemp);
    EXPECT_EQ(given.exitCode, 0) << given.errors;
    EXPECT_TRUE(fs::exists(data.path() / "progress.db"));
    EXPECT_TRUE(fs::exists(stale)) << "a run with its own data folder touches no temporary one";
    size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(temp.path()))
        ++entries;
    EXPECT_EQ(entries, 4u) << "and makes none";  // the three planted and the owner file of TempDir

    const ProbeRun temporary = runProbe("--headless --races 1", data.file("e.txt"), inTemp);
    EXPECT_EQ(temporary.exitCode, 0) << temporary.errors;
    EXPECT_FALSE(fs::exists(stale)) << "the killed run's folder is cleared";
    EXPECT_TRUE(fs::exists(foreign));
    EXPECT_TRUE(fs::exists(live));
    entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(temp.path()))
        ++entries;
    EXPECT_EQ(entries, 3u) << "the run removed its own folder when done";
}

TEST(BadInputProbes, SavedProgressThatCannotBeOpenedIsLeftInPlaceAndTheRunSaysSo) {
    namespace fs = std::filesystem;
    TempDir data;
    // A folder where the progress file belongs: SQLite cannot open it, and it is no damaged file.
    fs::create_directories(data.path() / "progress.db" / "keep");
    const ProbeRun ran =
        runProbe("--headless --races 1 --data-dir " + data.path().string(), data.file("e.txt"));
    EXPECT_EQ(ran.exitCode, 1) << ran.errors;
    EXPECT_NE(ran.errors.find("progress.db\" (it is a folder); left as it is"), std::string::npos)
        << ran.errors;
    EXPECT_TRUE(fs::exists(data.path() / "progress.db" / "keep"));
    EXPECT_FALSE(fs::exists(data.path() / "progress.db.corrupt-1"));
}

TEST(BadInputProbes, AFileSizeLimitFailsTheWritesInsteadOfKillingTheGame) {
    TempDir data;
    // 40 KiB: the store's files outgrow it at the start or a few races in; either way the failed
    // write is reported (SQLite's "disk I/O error") and the game plays on.
    const ProbeRun ran = runProbe("--headless --races 8 --data-dir " + data.path().string(),
                                  data.file("e.txt"), "ulimit -f 40; ");
    EXPECT_NE(ran.exitCode, -1) << "ended by a signal\n" << ran.errors;
    EXPECT_NE(ran.errors.find("disk I/O error"), std::string::npos) << ran.errors;
}

}  // namespace

// Kills a real process with SIGKILL while it flushes the key-value store, many times, and checks that
// the file it leaves always holds exactly one complete generation of values.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <thread>

#include "engine/storage/KeyValueStore.h"
#include "engine/storage/LogCapture.h"
#include "engine/storage/TempDir.h"

using engine::KeyValueStore;

namespace {

constexpr int kKeys = 20000;

std::string keyName(int i) {
    return "k" + std::to_string(i);
}

std::string textFor(int generation, int i) {
    return "generation " + std::to_string(generation) + " of key " + std::to_string(i) + " with some padding";
}

// One generation touches every key, in all three types, so a half-written flush would show.
void writeGeneration(KeyValueStore& store, int generation) {
    for (int i = 0; i < kKeys; ++i) {
        switch (i % 3) {
            case 0:
                store.setInt(keyName(i), generation * 100000 + i);
                break;
            case 1:
                store.setFloat(keyName(i), static_cast<float>(generation) + 0.25f);
                break;
            default:
                store.setString(keyName(i), textFor(generation, i));
                break;
        }
    }
    store.setInt("generation", generation);
}

// The generation the whole file agrees on, or a description of the first key that disagrees.
::testing::AssertionResult holdsOneGeneration(const KeyValueStore& store, int& generation) {
    generation = store.getInt("generation", -1);
    if (generation < 1) return ::testing::AssertionFailure() << "no generation key";
    if (store.size() != kKeys + 1) return ::testing::AssertionFailure() << store.size() << " keys";
    for (int i = 0; i < kKeys; ++i) {
        bool same = false;
        switch (i % 3) {
            case 0:
                same = store.getInt(keyName(i), -1) == generation * 100000 + i;
                break;
            case 1:
                same = store.getFloat(keyName(i), -1.0f) == static_cast<float>(generation) + 0.25f;
                break;
            default:
                same = store.getString(keyName(i)) == textFor(generation, i);
                break;
        }
        if (!same)
            return ::testing::AssertionFailure() << keyName(i) << " is not of generation " << generation;
    }
    return ::testing::AssertionSuccess();
}

// Runs in the forked child: generation 1 is flushed, then generations 2, 3, ... follow, each flush
// announced on the pipe with +generation before it starts and -generation once it returned.
[[noreturn]] void childFlushForever(const std::string& path, int announce) {
    KeyValueStore store;
    if (!store.open(path)) _exit(3);
    writeGeneration(store, 1);
    if (!store.flush()) _exit(4);
    for (int32_t generation = 2;; ++generation) {
        writeGeneration(store, generation);
        if (write(announce, &generation, sizeof generation) != sizeof generation) _exit(5);
        if (!store.flush()) _exit(6);
        const int32_t done = -generation;
        if (write(announce, &done, sizeof done) != sizeof done) _exit(5);
    }
}

double secondsToFlushOneGeneration(const std::string& path) {
    KeyValueStore store;
    store.open(path);
    writeGeneration(store, 1);
    store.flush();
    writeGeneration(store, 2);
    const auto start = std::chrono::steady_clock::now();
    store.flush();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

TEST(KeyValueStoreCrash, ProcessKilledDuringFlushLeavesOneCompleteGeneration) {
    TempDir dir;
    const double flushSeconds = secondsToFlushOneGeneration(dir.file("calibration.db"));
    std::mt19937 random(20240611);
    std::uniform_real_distribution<double> jitter(0.0, 1.0);

    constexpr int kMinTrials = 12;
    constexpr int kMaxTrials = 40;
    constexpr int kWantedMidFlushKills = 8;
    int trials = 0;
    int midFlushKills = 0;
    while (trials < kMinTrials || (midFlushKills < kWantedMidFlushKills && trials < kMaxTrials)) {
        const std::string path = dir.file("trial-" + std::to_string(trials) + ".db");
        // Spread over the flush and a little past it, so kills land early, late and between flushes.
        const double delay = (trials % kMinTrials + jitter(random)) / kMinTrials * 1.3 * flushSeconds;
        ++trials;
        SCOPED_TRACE("trial " + std::to_string(trials) + ", kill after " + std::to_string(delay * 1000) +
                     " ms");

        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            childFlushForever(path, fds[1]);
        }
        close(fds[1]);

        int32_t message = 0;
        ASSERT_EQ(read(fds[0], &message, sizeof message), static_cast<ssize_t>(sizeof message))
            << "the child stopped before its second flush";
        ASSERT_EQ(message, 2);
        std::this_thread::sleep_for(std::chrono::duration<double>(delay));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child exited with " << status;

        int32_t last = message;
        while (read(fds[0], &message, sizeof message) == static_cast<ssize_t>(sizeof message))
            last = message;
        close(fds[0]);

        LogCapture log;
        KeyValueStore reopened;
        ASSERT_TRUE(reopened.open(path));
        EXPECT_TRUE(log.errors().empty()) << log.errors().front();
        int generation = 0;
        ASSERT_TRUE(holdsOneGeneration(reopened, generation));
        if (last > 0) {
            // Killed inside the flush of generation `last`: either it committed or nothing of it did.
            ++midFlushKills;
            EXPECT_TRUE(generation == last || generation == last - 1) << generation << " after " << last;
        } else {
            EXPECT_EQ(generation, -last);
        }
    }
    // The delays are spread over a measured flush, so most kills land inside one.
    EXPECT_GE(midFlushKills, 1) << "no kill landed inside a flush in " << trials << " trials";
    RecordProperty("trials", trials);
    RecordProperty("midFlushKills", midFlushKills);
}

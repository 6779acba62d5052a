// The dispatcher with eight threads queueing while the main thread runs frames: every action
// runs once, on the main thread, each thread's actions in the order it queued them.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "game/ads/mediation/QuindarMediationEvents.h"
#include "support/SceneFixture.h"

namespace {

class DispatcherThreadsTest : public testing_support::SceneFixture {};

TEST_F(DispatcherThreadsTest, EightThreadsQueueWhileFramesRun) {
    QuindarMediationEvents::Initialize();
    constexpr int threads = QuindarMediationEvents::maxThreads;
    constexpr int perThread = 500;
    // Main thread only: what ran, per sending thread, in order.
    std::vector<std::vector<int>> ran(threads);
    int offMainThread = 0;
    const auto mainThread = std::this_thread::get_id();
    std::atomic<int> finished{0};

    std::vector<std::thread> senders;
    for (int t = 0; t < threads; ++t) {
        senders.emplace_back([&, t] {
            for (int i = 0; i < perThread; ++i) {
                auto action = [&, t, i] {
                    ran[t].push_back(i);
                    if (std::this_thread::get_id() != mainThread) ++offMainThread;
                };
                // Every tenth one delayed a little, in game time.
                if (i % 10 == 9)
                    QuindarMediationEvents::QueueOnMainThread(action, 0.001f);
                else
                    QuindarMediationEvents::QueueOnMainThread(action);
            }
            ++finished;
        });
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    size_t total = 0;
    while (std::chrono::steady_clock::now() < end) {
        frame();
        total = 0;
        for (const auto& list : ran)
            total += list.size();
        if (finished.load() == threads && total == threads * perThread) break;
    }
    for (auto& sender : senders)
        sender.join();
    EXPECT_EQ(total, static_cast<size_t>(threads * perThread));
    EXPECT_EQ(offMainThread, 0);
    for (int t = 0; t < threads; ++t) {
        // The immediate ones keep their order among themselves, and so do the delayed ones.
        std::vector<int> immediate, delayed;
        for (int i : ran[t])
            (i % 10 == 9 ? delayed : immediate).push_back(i);
        EXPECT_TRUE(std::is_sorted(immediate.begin(), immediate.end())) << "thread " << t;
        EXPECT_TRUE(std::is_sorted(delayed.begin(), delayed.end())) << "thread " << t;
    }
}

}  // namespace

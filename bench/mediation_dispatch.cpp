// The mediation dispatcher's frame step on the main thread: with nothing waiting (it runs every
// frame of the game) and while eight native threads keep queueing callbacks, with the heap
// allocations per frame and the longest single frame step seen.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "bench/support/AllocationCount.h"
#include "engine/core/Scene.h"
#include "game/ads/mediation/QuindarMediationEvents.h"

namespace {

struct DispatcherScene {
    engine::VirtualClock clock;
    engine::Scene scene{clock};
    QuindarMediationEvents* dispatcher = nullptr;
    DispatcherScene() {
        QuindarMediationEvents::Initialize();
        dispatcher = QuindarMediationEvents::Current();
        // Warm the lists once, as a running game has.
        QuindarMediationEvents::QueueOnMainThread([] {});
        QuindarMediationEvents::QueueOnMainThread([] {}, 0.001f);
        clock.advance(0.1);
        scene.runFrame();
    }
};

void DispatcherFrameNothingWaiting(benchmark::State& state) {
    DispatcherScene s;
    const std::size_t before = bench_support::allocationCount();
    for (auto _ : state)
        s.dispatcher->update();
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(bench_support::allocationCount() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(DispatcherFrameNothingWaiting);

void DispatcherFrameEightSenders(benchmark::State& state) {
    DispatcherScene s;
    std::atomic<bool> running{true};
    std::atomic<long> ran{0};
    std::vector<std::thread> senders;
    for (int t = 0; t < QuindarMediationEvents::maxThreads; ++t)
        senders.emplace_back([&] {
            while (running.load(std::memory_order_relaxed)) {
                QuindarMediationEvents::QueueOnMainThread(
                    [&ran] { ran.fetch_add(1, std::memory_order_relaxed); });
                std::this_thread::sleep_for(std::chrono::microseconds(50));
            }
        });
    double longest = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        s.dispatcher->update();
        longest = std::max(
            longest,
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    running = false;
    for (auto& sender : senders)
        sender.join();
    state.counters["longest_frame_us"] = longest;
    state.counters["actions_run"] = static_cast<double>(ran.load());
}
BENCHMARK(DispatcherFrameEightSenders)->Iterations(20000);

}  // namespace

BENCHMARK_MAIN();

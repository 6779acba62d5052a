// Cost of raising an event on the game's bus next to Boost.Signals2 doing the same work, with the
// heap allocations per raise (counted by a replaced global operator new in this program).
#include <benchmark/benchmark.h>

#include <boost/signals2.hpp>
#include <vector>

#include "bench/support/AllocationCount.h"
#include "game/events/EventManager.h"

namespace {

// What every subscriber does: add the event's argument to its own total.
struct Counter {
    void addComboHandler(void*, AddComboEventArgs& args) { total += args.Amount(); }
    void askForFreeObjHandler(void*, AskForFreeObjEventArgs& args) {
        total += static_cast<long>(args.Type());
        if (args.Obj() == nullptr) args.setObj(reinterpret_cast<PoolObj*>(this));
    }
    long total = 0;
};

void reportAllocations(benchmark::State& state, std::size_t before) {
    const std::size_t made = bench_support::allocationCount() - before;
    state.counters["allocs_per_raise"] =
        benchmark::Counter(static_cast<double>(made), benchmark::Counter::kAvgIterations);
}

void EventManagerRaise(benchmark::State& state) {
    std::vector<Counter> counters(static_cast<std::size_t>(state.range(0)));
    for (Counter& c : counters)
        EventManager::AddCombo.subscribe(&c, &Counter::addComboHandler);
    const std::size_t before = bench_support::allocationCount();
    for (auto _ : state)
        EventManager::OnAddCombo(1);
    reportAllocations(state, before);
    for (Counter& c : counters)
        EventManager::AddCombo.unsubscribe(&c, &Counter::addComboHandler);
    benchmark::DoNotOptimize(counters.front().total);
}

void Signals2Raise(benchmark::State& state) {
    std::vector<Counter> counters(static_cast<std::size_t>(state.range(0)));
    boost::signals2::signal<void(int)> addCombo;
    for (Counter& c : counters)
        addCombo.connect([&c](int amount) { c.total += amount; });
    const std::size_t before = bench_support::allocationCount();
    for (auto _ : state)
        addCombo(1);
    reportAllocations(state, before);
    benchmark::DoNotOptimize(counters.front().total);
}

// A request: the record comes back with the reply the first subscriber filled in.
void EventManagerRequest(benchmark::State& state) {
    std::vector<Counter> counters(static_cast<std::size_t>(state.range(0)));
    for (Counter& c : counters)
        EventManager::AskForFreeObj.subscribe(&c, &Counter::askForFreeObjHandler);
    const std::size_t before = bench_support::allocationCount();
    for (auto _ : state) {
        auto answer = EventManager::OnAskForFreeObj(PoolObjType::Coin);
        benchmark::DoNotOptimize(answer);
    }
    reportAllocations(state, before);
    for (Counter& c : counters)
        EventManager::AskForFreeObj.unsubscribe(&c, &Counter::askForFreeObjHandler);
}

}  // namespace

BENCHMARK(EventManagerRaise)->Arg(1)->Arg(10);
BENCHMARK(Signals2Raise)->Arg(1)->Arg(10);
BENCHMARK(EventManagerRequest)->Arg(1)->Arg(10);

BENCHMARK_MAIN();

// Cost of the race's sound per rendered frame: the shipped sound manager with its clips on an
// OpenAL loopback device, the music, the engine loop, the turbo layer and three explosions
// playing, one sixtieth of a second mixed per iteration. The share of a core is the time of an
// iteration over the frame's sixtieth of a second; allocations are counted per frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/support/AllocationCount.h"
#include "content/SoundBuilder.h"
#include "engine/Engine.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OpenAlBackend.h"
#include "game/events/EventManager.h"
#include "game/sound/SoundManager.h"

namespace {

constexpr double frameSeconds = 1.0 / 60.0;

void RaceSoundFrame(benchmark::State& state) {
    engine::VirtualClock clock;
    auto scene = std::make_unique<engine::Scene>(clock);
    std::string error;
    auto backend = engine::OpenAlBackend::openLoopback(error, 48000);
    if (!backend) {
        state.SkipWithError(("no loopback device: " + error).c_str());
        return;
    }
    engine::OpenAlBackend* loopback = backend.get();
    scene->addSystem<engine::AudioSystem>(*scene, std::move(backend));
    SoundManager* sound = nullptr;
    if (auto refused = content::SoundBuilder::build(*scene, &sound)) {
        state.SkipWithError(refused->c_str());
        return;
    }
    for (auto* slot : {sound->idle, sound->idleTurbo2})
        sound->play(slot);
    for (int i = 0; i < 3; ++i)
        EventManager::OnOpponentExplosion(nullptr, false);
    std::vector<float> block(static_cast<size_t>(48000 * frameSeconds));
    for (int i = 0; i < 10; ++i) {  // warm up: the clips are uploaded on their first play
        clock.advance(frameSeconds);
        scene->runFrame();
        loopback->render(block);
    }
    const std::size_t before = bench_support::allocationCount();
    for (auto _ : state) {
        clock.advance(frameSeconds);
        scene->runFrame();
        loopback->render(block);
        benchmark::DoNotOptimize(block.data());
        // Explosions end; keep three of them sounding.
        if (!sound->explosion.back()->isPlaying())
            for (int i = 0; i < 3; ++i)
                EventManager::OnOpponentExplosion(nullptr, false);
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(bench_support::allocationCount() - before), benchmark::Counter::kAvgIterations);
    state.counters["voices"] = scene->system<engine::AudioSystem>()->voicesInUse();
    scene.reset();
}
BENCHMARK(RaceSoundFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

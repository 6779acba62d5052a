// The whole frame in headless mode: how many seconds of game the real game code simulates per
// wall-clock second on one core, and how many heap allocations a frame makes once a race has
// warmed up and while a person browses the selection screen; also when the selection screen
// becomes interactive, and how many widget rects a browsing frame lays out (steady frames and
// frames with a press apart). Prints one JSON line.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/support/AllocationCount.h"
#include "engine/app/AppPaths.h"
#include "engine/app/TemporaryFolder.h"
#include "engine/core/Log.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIWidget.h"
#include "frontend/GameSession.h"
#include "frontend/RaceDirector.h"
#include "frontend/headless/Bot.h"
#include "game/core/GameplayData.h"
#include "game/ui/UIManager.h"

namespace {

constexpr double frameSeconds = 1.0 / 60.0;

struct Measure {
    double wallSeconds = 0.0;
    int frames = 0;
    std::size_t allocations = 0;
    int framesThatAllocated = 0;  // frames with a game event that writes a file or a saved value
    long layouts = 0;             // widget rects laid out
};

}  // namespace

int main(int argc, char** argv) {
    const int races = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    engine::log().set_level(spdlog::level::warn);
    engine::TemporaryFolder folder("slipstream-bench");
    if (folder.path().empty()) return 1;
    engine::AppPaths::setDataDir(folder.path());
    engine::Random::seed(2024);

    engine::VirtualClock clock;
    {
        frontend::GameSession session(clock);
        if (auto refused = session.start({engine::AppPaths::resource("scene.json"), false})) {
            std::fprintf(stderr, "%s\n", refused->c_str());
            return 1;
        }
        engine::Scene& scene = session.scene();
        auto& director = session.addRaceDirector();
        director.racerFor = [](int) { return 0; };
        director.autoPlay = false;  // a person browses first
        scene.createObject("Bot").addComponent<frontend::Bot>();

        auto step = [&] {
            clock.advance(frameSeconds);
            session.runFrame();
        };
        // Loading, then the selection screen with a press on an arrow every half second.
        while (!UIManager::Instance() || !UIManager::Instance()->loadingEnded())
            step();
        const double interactiveAt = engine::Time::state().time;
        for (int i = 0; i < 120; ++i)
            step();
        Measure browsing, pressing;  // frames without a press, frames with one
        auto press = [&](const char* name) {
            if (engine::GameObject* o = session.race().screens.find(name))
                if (auto* b = o->getComponent<engine::UIButton>()) b->click();
        };
        for (int i = 0; i < 1200; ++i) {
            const bool pressed = i % 30 == 0;
            Measure& m = pressed ? pressing : browsing;
            const std::size_t before = bench_support::allocationCount();
            const long layoutsBefore = engine::UIWidget::layoutsMadeSoFar();
            const auto start = std::chrono::steady_clock::now();
            if (pressed) press((i / 30) % 10 < 5 ? "bttRight" : "bttLeft");
            step();
            m.wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            const std::size_t made = bench_support::allocationCount() - before;
            m.allocations += made;
            m.framesThatAllocated += made > 0 ? 1 : 0;
            m.layouts += engine::UIWidget::layoutsMadeSoFar() - layoutsBefore;
            ++m.frames;
        }
        director.autoPlay = true;
        // Warm up: the first race runs 10 s, so pools, the road and the caches have their size.
        while (GameplayData::GameplayState != RaceState::Racing)
            step();
        while (GameplayData::RaceTime < 10.0f && GameplayData::GameplayState == RaceState::Racing)
            step();

        Measure racing;
        while (GameplayData::GameplayState == RaceState::Racing && racing.frames < 1800) {
            const std::size_t before = bench_support::allocationCount();
            const auto start = std::chrono::steady_clock::now();
            step();
            racing.wallSeconds +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            const std::size_t made = bench_support::allocationCount() - before;
            racing.allocations += made;
            racing.framesThatAllocated += made > 0 ? 1 : 0;
            ++racing.frames;
        }

        Measure whole;
        const auto start = std::chrono::steady_clock::now();
        const int target = director.racesFinished() + races;
        while (director.racesFinished() < target) {
            step();
            ++whole.frames;
        }
        whole.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

        std::printf(
            "{\"interactiveAtSeconds\":%.3f,\"browsingFrames\":%d,\"browsingFramesThatAllocated\":%d,"
            "\"allocationsPerBrowsingFrame\":%.3f,\"browsingSimSecondsPerWallSecond\":%.0f,"
            "\"layoutsPerSteadyBrowsingFrame\":%.3f,\"pressFrames\":%d,\"pressFramesThatAllocated\":%d,"
            "\"allocationsPerPressFrame\":%.3f,\"layoutsPerPressFrame\":%.1f,"
            "\"racingFrames\":%d,\"framesThatAllocated\":%d,\"allocationsPerRacingFrame\":%.3f,"
            "\"racingSimSecondsPerWallSecond\":%.0f,"
            "\"races\":%d,\"frames\":%d,\"simSecondsPerWallSecond\":%.0f}\n",
            interactiveAt, browsing.frames, browsing.framesThatAllocated,
            browsing.frames ? static_cast<double>(browsing.allocations) / browsing.frames : 0.0,
            browsing.wallSeconds > 0 ? browsing.frames * frameSeconds / browsing.wallSeconds : 0.0,
            browsing.frames ? static_cast<double>(browsing.layouts) / browsing.frames : 0.0, pressing.frames,
            pressing.framesThatAllocated,
            pressing.frames ? static_cast<double>(pressing.allocations) / pressing.frames : 0.0,
            pressing.frames ? static_cast<double>(pressing.layouts) / pressing.frames : 0.0, racing.frames,
            racing.framesThatAllocated,
            racing.frames ? static_cast<double>(racing.allocations) / racing.frames : 0.0,
            racing.wallSeconds > 0 ? racing.frames * frameSeconds / racing.wallSeconds : 0.0, races,
            whole.frames, whole.wallSeconds > 0 ? whole.frames * frameSeconds / whole.wallSeconds : 0.0);
        // Browsing, presses included, must not touch the heap.
        if (browsing.framesThatAllocated > 0 || pressing.framesThatAllocated > 0) {
            std::fprintf(stderr, "browsing allocated: %d steady frames, %d frames with a press\n",
                         browsing.framesThatAllocated, pressing.framesThatAllocated);
            return 1;
        }
    }
    return 0;
}

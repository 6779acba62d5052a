// The whole frame in headless mode: how many seconds of game the real game code simulates per
// wall-clock second on one core, and how many heap allocations a frame makes once a race has
// warmed up and while a person browses the selection screen; also when the selection screen
// becomes interactive, and how many widget rects a browsing frame lays out (steady frames and
// frames with a press apart). Prints one JSON line.
#include <sys/stat.h>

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
#include "game/platform/AnalyticsLog.h"
#include "game/race/RaceServices.h"
#include "game/ui/UIManager.h"

namespace {

constexpr double frameSeconds = 1.0 / 60.0;

struct Measure {
    double wallSeconds = 0.0;
    int frames = 0;
    std::size_t allocations = 0;
    int framesThatAllocated = 0;    // frames with a game event that writes a file or a saved value
    long layouts = 0;               // widget rects laid out
    int framesWithAnalytics = 0;    // frames that wrote an analytics line
    int framesWithAchievement = 0;  // frames whose score passed an achievement's threshold
};

// Whether the score went past an achievement's threshold between the two values.
bool reachesAchievement(float before, float after) {
    for (const int32_t threshold : RaceServices::achievementThresholds())
        if (before < static_cast<float>(threshold) && after >= static_cast<float>(threshold)) return true;
    return false;
}

long long fileSize(const std::string& file) {
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0 ? static_cast<long long>(info.st_size) : -1;
}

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

        // The frames counted include checkpoints (an analytics line each) and scores that reach an
        // achievement.
        Measure racing;
        const std::string analytics = AnalyticsLog::path().string();
        while (GameplayData::GameplayState == RaceState::Racing && racing.frames < 1800) {
            const long long linesBefore = fileSize(analytics);
            const float scoreBefore = GameplayData::TotalMeters;
            const std::size_t before = bench_support::allocationCount();
            const auto start = std::chrono::steady_clock::now();
            bench_support::recordAllocationStacks(true);
            step();
            bench_support::recordAllocationStacks(false);
            racing.wallSeconds +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            const std::size_t made = bench_support::allocationCount() - before;
            racing.allocations += made;
            racing.framesThatAllocated += made > 0 ? 1 : 0;
            racing.framesWithAnalytics += fileSize(analytics) != linesBefore ? 1 : 0;
            racing.framesWithAchievement +=
                reachesAchievement(scoreBefore, GameplayData::TotalMeters) ? 1 : 0;
            ++racing.frames;
        }
        if (racing.framesThatAllocated > 0) {
            std::fprintf(stderr, "a warmed race allocated: %zu allocations in %d of %d frames, from:\n",
                         racing.allocations, racing.framesThatAllocated, racing.frames);
            bench_support::printAllocationStacks(stderr);
        }
        bench_support::clearAllocationStacks();

        // Whole races; the frames of each race after its first 10 s are counted as warmed race frames
        // too, so the frames that reach a score achievement or a late checkpoint are among them. Only
        // the frames themselves are timed, not the looking at the files around them.
        Measure whole, warmed;
        const int target = director.racesFinished() + races;
        while (director.racesFinished() < target) {
            const bool warm =
                GameplayData::GameplayState == RaceState::Racing && GameplayData::RaceTime >= 10.0f;
            const long long linesBefore = warm ? fileSize(analytics) : 0;
            const float scoreBefore = GameplayData::TotalMeters;
            const std::size_t before = bench_support::allocationCount();
            const auto start = std::chrono::steady_clock::now();
            bench_support::recordAllocationStacks(warm);
            step();
            bench_support::recordAllocationStacks(false);
            whole.wallSeconds +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            const std::size_t made = bench_support::allocationCount() - before;
            ++whole.frames;
            if (!warm) continue;
            warmed.allocations += made;
            warmed.framesThatAllocated += made > 0 ? 1 : 0;
            warmed.framesWithAnalytics += fileSize(analytics) != linesBefore ? 1 : 0;
            warmed.framesWithAchievement +=
                reachesAchievement(scoreBefore, GameplayData::TotalMeters) ? 1 : 0;
            ++warmed.frames;
        }

        std::printf(
            "{\"interactiveAtSeconds\":%.3f,\"browsingFrames\":%d,\"browsingFramesThatAllocated\":%d,"
            "\"allocationsPerBrowsingFrame\":%.3f,\"browsingSimSecondsPerWallSecond\":%.0f,"
            "\"layoutsPerSteadyBrowsingFrame\":%.3f,\"pressFrames\":%d,\"pressFramesThatAllocated\":%d,"
            "\"allocationsPerPressFrame\":%.3f,\"layoutsPerPressFrame\":%.1f,"
            "\"racingFrames\":%d,\"racingFramesWithAnalyticsLine\":%d,\"racingFramesWithAchievement\":%d,"
            "\"framesThatAllocated\":%d,\"allocationsPerRacingFrame\":%.3f,"
            "\"racingSimSecondsPerWallSecond\":%.0f,"
            "\"races\":%d,\"frames\":%d,\"simSecondsPerWallSecond\":%.0f,"
            "\"warmedRaceFrames\":%d,\"warmedRaceFramesWithAnalyticsLine\":%d,"
            "\"warmedRaceFramesWithAchievement\":%d,\"warmedRaceFramesThatAllocated\":%d}\n",
            interactiveAt, browsing.frames, browsing.framesThatAllocated,
            browsing.frames ? static_cast<double>(browsing.allocations) / browsing.frames : 0.0,
            browsing.wallSeconds > 0 ? browsing.frames * frameSeconds / browsing.wallSeconds : 0.0,
            browsing.frames ? static_cast<double>(browsing.layouts) / browsing.frames : 0.0, pressing.frames,
            pressing.framesThatAllocated,
            pressing.frames ? static_cast<double>(pressing.allocations) / pressing.frames : 0.0,
            pressing.frames ? static_cast<double>(pressing.layouts) / pressing.frames : 0.0, racing.frames,
            racing.framesWithAnalytics, racing.framesWithAchievement, racing.framesThatAllocated,
            racing.frames ? static_cast<double>(racing.allocations) / racing.frames : 0.0,
            racing.wallSeconds > 0 ? racing.frames * frameSeconds / racing.wallSeconds : 0.0, races,
            whole.frames, whole.wallSeconds > 0 ? whole.frames * frameSeconds / whole.wallSeconds : 0.0,
            warmed.frames, warmed.framesWithAnalytics, warmed.framesWithAchievement,
            warmed.framesThatAllocated);
        // Browsing, presses included, and a warmed race must not touch the heap.
        if (browsing.framesThatAllocated > 0 || pressing.framesThatAllocated > 0) {
            std::fprintf(stderr, "browsing allocated: %d steady frames, %d frames with a press\n",
                         browsing.framesThatAllocated, pressing.framesThatAllocated);
            return 1;
        }
        // Over many races a frame may still meet more opponents or effects at once than any frame
        // before it, and a pool or a list grows to its new size: said, with where, but not a failure.
        if (warmed.framesThatAllocated > 0) {
            std::fprintf(
                stderr,
                "note: %zu allocations in %d of %d warmed frames of the whole races (a pool or a list "
                "growing to a size no frame needed before), from:\n",
                warmed.allocations, warmed.framesThatAllocated, warmed.frames);
            bench_support::printAllocationStacks(stderr);
        }
        if (racing.framesThatAllocated > 0) return 1;
    }
    return 0;
}

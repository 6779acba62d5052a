// The shipped achievement thresholds against whole headless races on the default variant: a
// player who never steers rarely earns even the first, and the bot, which plays well, earns some
// in a handful of races but never the last without a continue.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "frontend/headless/HeadlessRunner.h"
#include "game/core/GameplayData.h"
#include "game/persistence/Database.h"
#include "game/platform/AppEventHandlerData.h"

namespace {

using frontend::HeadlessOptions;
using frontend::HeadlessRunner;
using frontend::RaceReport;

struct Outcome {
    std::vector<float> scores;  // each race's meters
    int achievements = 0;       // thresholds passed when the last race ended
};

Outcome play(int races, bool idle) {
    HeadlessOptions options;
    options.sceneFile = std::filesystem::path(SLIPSTREAM_RESOURCE_DIR) / "scene.json";
    options.races = races;
    options.seed = 5;
    options.idle = idle;
    Outcome outcome;
    HeadlessRunner runner(options);
    runner.afterRace = [&](const RaceReport& report, engine::Scene&) {
        outcome.scores.push_back(report.totalMeters);
        outcome.achievements = Database::LoadPlayerAchievements();
    };
    EXPECT_EQ(runner.run(), 0);
    GameplayData::reset();
    return outcome;
}

class AchievementTuning : public ::testing::Test {
protected:
    void SetUp() override {
        AppEventHandlerData::resetInstance();
        points = AppEventHandlerData::Instance().AchievementPoints;
    }
    void TearDown() override { AppEventHandlerData::resetInstance(); }
    std::vector<int32_t> points;
};

TEST_F(AchievementTuning, FiveThresholdsRisingWellApart) {
    ASSERT_EQ(points.size(), 5u);
    for (size_t i = 1; i < points.size(); ++i)
        EXPECT_GE(points[i], points[i - 1] + points[i - 1] / 3) << "threshold " << i;
}

TEST_F(AchievementTuning, NobodyAtTheWheelRarelyEarnsTheFirst) {
    const Outcome idle = play(8, true);
    ASSERT_EQ(idle.scores.size(), 8u);
    const auto passed = std::count_if(idle.scores.begin(), idle.scores.end(),
                                      [&](float meters) { return meters >= static_cast<float>(points[0]); });
    EXPECT_LE(passed, 3) << "idle races passing " << points[0];
    // One lucky idle race on the premium racer may reach the second threshold, never more.
    EXPECT_LE(idle.achievements, 2);
}

TEST_F(AchievementTuning, AGoodPlayerEarnsSomeInAFewRacesButNotTheLast) {
    const Outcome bot = play(8, false);
    ASSERT_EQ(bot.scores.size(), 8u);
    EXPECT_GE(bot.achievements, 1);
    EXPECT_LT(bot.achievements, 5);
    const float best = *std::max_element(bot.scores.begin(), bot.scores.end());
    EXPECT_LT(best, static_cast<float>(points.back())) << "the last one takes more than a good race";
    EXPECT_GT(bot.scores.front(), 0.0f);
}

}  // namespace

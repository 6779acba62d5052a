// The race's theme changes: never before the earliest time, always after the latest, and in
// between now and then; each change counts the next one from itself.
#include "game/race/ThemeChangeTimer.h"

#include <gtest/gtest.h>

#include "engine/core/Random.h"

namespace {

// Race seconds of the changes in a race of `length` seconds at 60 frames per second.
std::vector<float> changesIn(float length, float changeMin, float changeMax) {
    ThemeChangeTimer timer;
    timer.restart(0.0f);
    std::vector<float> at;
    for (int frame = 1; frame <= static_cast<int>(length * 60.0f); ++frame) {
        const float t = static_cast<float>(frame) / 60.0f;
        if (timer.tick(t, changeMin, changeMax)) at.push_back(t);
    }
    return at;
}

TEST(ThemeChangeTimerTest, ChangesComeBetweenTheEarliestAndTheLatestTime) {
    struct Case {
        float changeMin, changeMax;
    };
    for (const Case c : {Case{20, 30}, Case{5, 5}, Case{0, 10}, Case{10, 60}}) {
        SCOPED_TRACE(testing::Message() << c.changeMin << " to " << c.changeMax);
        engine::Random::seed(7);
        const auto at = changesIn(300.0f, c.changeMin, c.changeMax);
        ASSERT_GE(at.size(), static_cast<size_t>(300.0f / (c.changeMax + 0.1f)));
        float last = 0.0f;
        for (float t : at) {
            EXPECT_GT(t - last, c.changeMin);
            EXPECT_LE(t - last, c.changeMax + 1.5f / 60.0f);
            last = t;
        }
    }
}

TEST(ThemeChangeTimerTest, TheChangeTimeVariesWhenTheWindowIsOpen) {
    engine::Random::seed(3);
    const auto at = changesIn(600.0f, 20.0f, 30.0f);
    std::set<int> gaps;
    float last = 0.0f;
    for (float t : at) {
        gaps.insert(static_cast<int>((t - last) * 10.0f));
        last = t;
    }
    EXPECT_GT(gaps.size(), 3u);
}

TEST(ThemeChangeTimerTest, ARestartCountsFromTheRaceStart) {
    ThemeChangeTimer timer;
    timer.restart(100.0f);
    EXPECT_FALSE(timer.tick(110.0f, 20.0f, 30.0f));
    EXPECT_TRUE(timer.tick(130.5f, 20.0f, 30.0f));
    EXPECT_FALSE(timer.tick(131.0f, 20.0f, 30.0f)) << "counted from the change";
}

}  // namespace

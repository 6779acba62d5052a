// The frame-time summary printed by the benchmark mode.
#include <gtest/gtest.h>

#include "frontend/FrameTimer.h"

namespace {

// Feeds known samples to a FrameTimer through record and checks the figures summary derives from
// them, then checks the JSON text built from hand-filled summaries. Wall time, layout count and
// processor time go in together for one frame, but are summarised separately. The JSON tests use
// no timer, so a wrong figure and a wrong format fail in different tests.
TEST(FrameTimerTest, MedianPercentileAndWorst) {
    struct Case {
        std::vector<double> samples;
        double median, p99, max;
    };
    std::vector<double> hundred;
    for (int i = 1; i <= 100; ++i)
        hundred.push_back(i);
    // Samples come unsorted on purpose. An even count averages the middle two: 1, 2, 3, 4 gives
    // 2.5. The 99th percentile is a recorded sample, not an interpolation: the 99th of a hundred,
    // the largest of four.
    const Case cases[] = {
        {{5.0}, 5.0, 5.0, 5.0},
        {{3.0, 1.0, 2.0}, 2.0, 3.0, 3.0},
        {{4.0, 1.0, 3.0, 2.0}, 2.5, 4.0, 4.0},
        {hundred, 50.5, 99.0, 100.0},
    };
    for (const Case& c : cases) {
        frontend::FrameTimer timer;
        for (double s : c.samples)
            timer.record(s);
        const auto s = timer.summary();
        EXPECT_EQ(s.frames, static_cast<int>(c.samples.size()));
        EXPECT_DOUBLE_EQ(s.medianMs, c.median);
        EXPECT_DOUBLE_EQ(s.p99Ms, c.p99);
        EXPECT_DOUBLE_EQ(s.maxMs, c.max);
    }
    // With nothing recorded, summary must still return, with a count of 0.
    EXPECT_EQ(frontend::FrameTimer().summary().frames, 0);
}

TEST(FrameTimerTest, CountsTheFramesThatLaidOutWidgets) {
    frontend::FrameTimer timer;
    for (long layouts : {40L, 0L, 0L, 3L, 0L})
        timer.record(10.0, layouts);
    const auto s = timer.summary();
    EXPECT_EQ(s.layouts, 43);
    EXPECT_EQ(s.framesThatLaidOut, 2);
}

TEST(FrameTimerTest, ProcessorTimeHasItsOwnMedian) {
    struct Case {
        std::vector<double> cpu;
        double median;
    };
    const Case cases[] = {{{7.0}, 7.0}, {{9.0, 1.0, 4.0}, 4.0}, {{6.0, 2.0, 3.0, 40.0}, 4.5}};
    for (const Case& c : cases) {
        frontend::FrameTimer timer;
        // Wall times fall as i grows, so picking the processor median by wall order would give 1
        // for 9, 1, 4 instead of 4.
        for (size_t i = 0; i < c.cpu.size(); ++i)
            timer.record(100.0 - static_cast<double>(i), 0, c.cpu[i]);  // wall times in another order
        EXPECT_DOUBLE_EQ(timer.summary().cpuMedianMs, c.median);
    }
}

TEST(FrameTimerTest, SummaryLineIsJson) {
    frontend::FrameSummary s{600, 5.25, 7.5, 9.125};
    EXPECT_EQ(frontend::FrameTimer::toJson(s),
              R"({"frames":600,"medianMs":5.250,"p99Ms":7.500,"maxMs":9.125})");
}

TEST(FrameTimerTest, BenchLineAddsTheFloorTheRatioAndTheGpuSplit) {
    // The ratios follow from these numbers: 450 layouts over 900 frames is 0.50, and a median of
    // 4.0 over the floor's 0.5 is 8.00.
    frontend::BenchReport r{
        {900, 4.0, 8.0, 12.0, 450, 3, 9.5}, {300, 0.5, 1.0, 2.0, 0, 0, 1.25}, {116, 0.8, 0.125, 0.25, 0.5}};
    EXPECT_EQ(
        frontend::FrameTimer::toJson(r),
        R"({"frames":900,"medianMs":4.000,"p99Ms":8.000,"maxMs":12.000,"layoutsPerFrame":0.50,"framesThatLaidOut":3,)"
        R"("cpuMedianMs":9.500,"floor":{"frames":300,"medianMs":0.500,"p99Ms":1.000,"maxMs":2.000},)"
        R"("medianOverFloor":8.00,"floorCpuMedianMs":1.250,)"
        R"("gpuMs":{"frames":116,"scene":0.800,"shadows":0.125,"particles":0.250,"ui":0.500}})");
    // A floor that was not measured (the window closed first) gives no ratio rather than a division by 0.
    r.floor = {};
    EXPECT_NE(frontend::FrameTimer::toJson(r).find(R"("medianOverFloor":0.00)"), std::string::npos);
}

}  // namespace

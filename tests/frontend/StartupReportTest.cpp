// The start-up report's clock and memory readings from /proc, and its JSON line.
#include "frontend/StartupReport.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <vector>

namespace {

// Live clock and memory readings are held to loose bounds, since their exact values depend on the
// machine, while the JSON line is checked exactly from a report filled in by hand.
TEST(StartupReportTest, TheProcessClockRunsFromTheProcessStart) {
    const double first = frontend::secondsSinceProcessStart();
    EXPECT_GT(first, 0.0);
    EXPECT_LT(first, 24.0 * 3600.0) << "a test run does not last a day";
    std::vector<char> busy(1 << 20, 1);  // a moment passes
    // Equality is allowed because a coarse clock can give the same reading twice.
    EXPECT_GE(frontend::secondsSinceProcessStart(), first);
}

TEST(StartupReportTest, MemoryIsReadAndThePeakIsNeverBelowTheResidentSize) {
    const frontend::MemoryUse before = frontend::memoryUse();
    EXPECT_GT(before.residentMb, 1.0);
    EXPECT_GE(before.peakMb, before.residentMb);
    // 64 MiB touched page by page raise the peak by about as much.
    std::vector<char> block(64u << 20);
    for (size_t i = 0; i < block.size(); i += 4096)
        block[i] = 1;
    const frontend::MemoryUse after = frontend::memoryUse();
    // The baseline is the earlier resident size, not the earlier peak, which may already stand
    // higher and then need not move. The margin leaves 16 of the 64 as slack.
    EXPECT_GT(after.peakMb, before.residentMb + 48.0);
}

TEST(StartupReportTest, TheLineSaysHowLongAfterTheFloorTheSelectionCame) {
    frontend::StartupReport report;
    report.firstFrameSeconds = 0.2;
    report.interactiveSeconds = 2.15;
    report.interactiveGameSeconds = 2.05;
    report.loadingFloorSeconds = 2.0;
    report.atFirstFrame = {100.0, 101.0};
    report.atInteractive = {120.5, 130.26};
    const auto line = nlohmann::json::parse(report.toJson());
    EXPECT_DOUBLE_EQ(line.at("firstFrameSeconds"), 0.2);
    // Game time counts from the floor: 2.05 - 2.0 = 0.05. The bare subtraction in doubles misses
    // 0.05 by more than this comparison tolerates, so the report has to round.
    EXPECT_DOUBLE_EQ(line.at("afterFloorGameSeconds"), 0.05);
    EXPECT_DOUBLE_EQ(line.at("afterFloorSeconds"), 0.15);
    EXPECT_DOUBLE_EQ(line.at("memoryMb").at("firstFrame"), 100.0);
    EXPECT_DOUBLE_EQ(line.at("memoryMb").at("interactive"), 120.5);
    // The peak comes from the later reading, 130.26, not the first frame's 101.0.
    EXPECT_DOUBLE_EQ(line.at("memoryMb").at("peak"), 130.3);  // one decimal
}

}  // namespace

// The balance report on the shipped build with one race per racer and level: every plot and the
// report are written, the plots show bars, and a second report from the same seed agrees word for
// word. Also the seeds and the reading of a child's line.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "engine/storage/TempDir.h"
#include "frontend/balance/BalanceReport.h"
#include "frontend/balance/BarChart.h"
#include "support/WindowCheck.h"

namespace {

namespace fs = std::filesystem;

TEST(BalanceReport, ShippedBuildWithSmallNWritesEveryPlotAndTwoRunsAgree) {
    TempDir dir;
    const auto report = [&](const std::string& name) {
        const fs::path out = dir.path() / name;
        const int code =
            window_check::run({SLIPSTREAM_BINARY, "--balance", "1", "--seed", "9", "--out", out.string()}, {},
                              dir.path() / (name + ".log"));
        EXPECT_EQ(code, 0) << window_check::readFile(dir.path() / (name + ".log"));
        return out;
    };
    const fs::path first = report("first");
    const fs::path second = report("second");
    const std::string text = window_check::readFile(first / "report.md");
    EXPECT_EQ(text, window_check::readFile(second / "report.md"));
    EXPECT_NE(text.find("| Comet | level 0 (0) |"), std::string::npos) << text;
    EXPECT_NE(text.find("## Coins against prices"), std::string::npos);

    for (const char* plot : {"score.png", "race-length.png", "checkpoints.png", "coins.png", "hits.png",
                             "slipstreams.png", "economy.png"}) {
        const auto image = window_check::Image::load(first / plot);
        ASSERT_EQ(image.width, 960) << plot;
        // The darkest bar colour (max level) or the price bar is there, not only white and text.
        const double bars = image.fraction(0, 0, image.width, image.height, [](const window_check::Pixel& p) {
            return (p.b > p.r + 60 && p.b > 80) || (p.r > p.b + 80);
        });
        EXPECT_GT(bars, 0.01) << plot;
    }
}

TEST(BalanceReport, SeedsDifferForEveryRacerAndLevelAndFollowTheGivenSeed) {
    std::set<uint64_t> seeds;
    for (int racer = 0; racer < 8; ++racer)
        for (int level = 0; level < 3; ++level)
            seeds.insert(frontend::balanceSeed(42, racer, level));
    EXPECT_EQ(seeds.size(), 24u);
    EXPECT_EQ(frontend::balanceSeed(42, 3, 1), frontend::balanceSeed(42, 3, 1));
    EXPECT_NE(frontend::balanceSeed(42, 3, 1), frontend::balanceSeed(43, 3, 1));
}

TEST(BalanceReport, ReadsTheChildsLineAndRefusesOthers) {
    frontend::BalanceRace race;
    ASSERT_TRUE(frontend::readBalanceRace(
        R"({"race":0,"racer":2,"totalMeters":1500.5,"coins":12,"checkpoints":3,"raceTime":61.5,"hits":4,"slipstreams":7})",
        race));
    EXPECT_DOUBLE_EQ(race.score, 1500.5);
    EXPECT_EQ(race.coins, 12);
    EXPECT_EQ(race.hits, 4);
    EXPECT_EQ(race.slipstreams, 7);
    for (const char* other : {"[12:00:00] [info] a log line", "{\"coins\":3}", "", "{\"race\":"})
        EXPECT_FALSE(frontend::readBalanceRace(other, race)) << other;
}

TEST(BarChart, AxisStepsAreRoundAndNumbersShort) {
    struct Case {
        double top;
        double step;
    };
    for (const Case c : {Case{9.0, 2.0}, Case{1068858.0, 500000.0}, Case{0.7, 0.2}, Case{100.0, 20.0}})
        EXPECT_DOUBLE_EQ(frontend::niceStep(c.top, 5), c.step) << c.top;
    EXPECT_EQ(frontend::shortNumber(1500000), "1.5M");
    EXPECT_EQ(frontend::shortNumber(12500), "12.5k");
    EXPECT_EQ(frontend::shortNumber(950), "950");
}

}  // namespace

// Frame durations of a benchmark run and their summary: median, 99th percentile and worst.
#pragma once

#include <string>
#include <vector>

namespace frontend {

struct FrameSummary {
    int frames = 0;
    double medianMs = 0.0;
    double p99Ms = 0.0;  // nearest rank: 99 % of the frames took this long or less
    double maxMs = 0.0;
};

class FrameTimer {
public:
    explicit FrameTimer(int expectedFrames = 0) { samples.reserve(static_cast<size_t>(expectedFrames)); }
    void record(double milliseconds) { samples.push_back(milliseconds); }
    FrameSummary summary() const;
    // {"frames":N,"medianMs":…,"p99Ms":…,"maxMs":…}
    static std::string toJson(const FrameSummary& s);

private:
    std::vector<double> samples;
};

}  // namespace frontend

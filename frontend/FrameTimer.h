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
    // Widget rects the frames laid out, and how many frames laid out any (steady ones lay out none).
    long layouts = 0;
    int framesThatLaidOut = 0;
    // Processor time of the whole program per frame (every thread: the game's and a software
    // rasteriser's), median. Unlike the wall time it hardly moves with what else the machine runs.
    double cpuMedianMs = 0.0;
};

// Median GPU time of each pass of a frame, from timer queries.
struct GpuSplit {
    int frames = 0;  // frames whose queries came back in time
    double sceneMs = 0.0, shadowsMs = 0.0, particlesMs = 0.0, uiMs = 0.0;
};

// What --bench-frames prints: the race frames, the floor (frames that only clear and present,
// measured in the same run) and the GPU split of the race frames.
struct BenchReport {
    FrameSummary frames;
    FrameSummary floor;
    GpuSplit gpu;
};

class FrameTimer {
public:
    explicit FrameTimer(int expectedFrames = 0) {
        samples.reserve(static_cast<size_t>(expectedFrames));
        cpuSamples.reserve(static_cast<size_t>(expectedFrames));
    }
    void record(double milliseconds, long layoutsMade = 0, double cpuMilliseconds = 0.0) {
        samples.push_back(milliseconds);
        cpuSamples.push_back(cpuMilliseconds);
        layouts += layoutsMade;
        framesThatLaidOut += layoutsMade > 0 ? 1 : 0;
    }
    FrameSummary summary() const;
    // {"frames":N,"medianMs":…,"p99Ms":…,"maxMs":…}
    static std::string toJson(const FrameSummary& s);
    // The summary's keys and "cpuMedianMs", then "floor":{…}, "medianOverFloor",
    // "floorCpuMedianMs" and "gpuMs":{…}.
    static std::string toJson(const BenchReport& report);

private:
    std::vector<double> samples, cpuSamples;
    long layouts = 0;
    int framesThatLaidOut = 0;
};

}  // namespace frontend

/*
 * Turns the recorded frame samples into a summary and writes summaries as single-line JSON. The
 * benchmark report reuses the plain summary's text for both the race frames and the floor, so
 * their shared keys cannot drift apart.
 */
#include "frontend/FrameTimer.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>

namespace frontend {
namespace {

// Takes its own copy to sort, so the caller's samples keep their recorded order. The list must not
// be empty, as the middle element is read unchecked.
double median(std::vector<double> sorted) {
    std::sort(sorted.begin(), sorted.end());
    const size_t n = sorted.size();
    return n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) * 0.5;
}

}  // namespace

FrameSummary FrameTimer::summary() const {
    FrameSummary s;
    s.frames = static_cast<int>(samples.size());
    s.layouts = layouts;
    s.framesThatLaidOut = framesThatLaidOut;
    // With no samples the times stay 0; the indexing and back() below need at least one.
    if (samples.empty()) return s;
    std::vector<double> sorted = samples;
    std::sort(sorted.begin(), sorted.end());
    const size_t n = sorted.size();
    s.medianMs = n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) * 0.5;
    // Nearest rank, counted from 1: 150 frames give ceil(148.5) = 149, so index 148. With 10
    // frames the rank is 10, the same value as the maximum.
    const auto rank = static_cast<size_t>(std::ceil(0.99 * static_cast<double>(n)));
    s.p99Ms = sorted[std::clamp<size_t>(rank, 1, n) - 1];
    s.maxMs = sorted.back();
    s.cpuMedianMs = median(cpuSamples);
    return s;
}

std::string FrameTimer::toJson(const FrameSummary& s) {
    return fmt::format(R"({{"frames":{},"medianMs":{:.3f},"p99Ms":{:.3f},"maxMs":{:.3f}}})", s.frames,
                       s.medianMs, s.p99Ms, s.maxMs);
}

std::string FrameTimer::toJson(const BenchReport& r) {
    std::string line = toJson(r.frames);
    // Reopens the object so that more keys can follow; the last format string closes it again.
    line.pop_back();  // the closing brace
    // A floor without frames has a median of 0, so the ratio is reported as 0 instead of dividing
    // by it.
    const double ratio = r.floor.medianMs > 0.0 ? r.frames.medianMs / r.floor.medianMs : 0.0;
    const double layouts =
        r.frames.frames > 0 ? static_cast<double>(r.frames.layouts) / r.frames.frames : 0.0;
    line += fmt::format(R"(,"layoutsPerFrame":{:.2f},"framesThatLaidOut":{},"cpuMedianMs":{:.3f})", layouts,
                        r.frames.framesThatLaidOut, r.frames.cpuMedianMs);
    line += fmt::format(
        R"(,"floor":{},"medianOverFloor":{:.2f},"floorCpuMedianMs":{:.3f},"gpuMs":{{"frames":{},"scene":{:.3f},"shadows":{:.3f},"particles":{:.3f},"ui":{:.3f}}}}})",
        toJson(r.floor), ratio, r.floor.cpuMedianMs, r.gpu.frames, r.gpu.sceneMs, r.gpu.shadowsMs,
        r.gpu.particlesMs, r.gpu.uiMs);
    return line;
}

}  // namespace frontend

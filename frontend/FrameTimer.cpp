#include "frontend/FrameTimer.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>

namespace frontend {

FrameSummary FrameTimer::summary() const {
    FrameSummary s;
    s.frames = static_cast<int>(samples.size());
    s.layouts = layouts;
    s.framesThatLaidOut = framesThatLaidOut;
    if (samples.empty()) return s;
    std::vector<double> sorted = samples;
    std::sort(sorted.begin(), sorted.end());
    const size_t n = sorted.size();
    s.medianMs = n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) * 0.5;
    const auto rank = static_cast<size_t>(std::ceil(0.99 * static_cast<double>(n)));
    s.p99Ms = sorted[std::clamp<size_t>(rank, 1, n) - 1];
    s.maxMs = sorted.back();
    return s;
}

std::string FrameTimer::toJson(const FrameSummary& s) {
    const double perFrame = s.frames > 0 ? static_cast<double>(s.layouts) / s.frames : 0.0;
    return fmt::format(
        R"({{"frames":{},"medianMs":{:.3f},"p99Ms":{:.3f},"maxMs":{:.3f},"layoutsPerFrame":{:.2f},"framesThatLaidOut":{}}})",
        s.frames, s.medianMs, s.p99Ms, s.maxMs, perFrame, s.framesThatLaidOut);
}

}  // namespace frontend

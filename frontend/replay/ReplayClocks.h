// The two clocks of a recorded run: one that writes down every time the scene reads it, and one
// that gives those times back in the same order.
#pragma once

#include <vector>

#include "engine/core/Time.h"

namespace frontend {

class RecordingClock final : public engine::Clock {
public:
    RecordingClock(const engine::Clock& source, std::vector<double>& reads) : source(source), reads(reads) {}
    double now() const override {
        const double t = source.now();
        reads.push_back(t);
        return t;
    }

private:
    const engine::Clock& source;
    std::vector<double>& reads;
};

// Past the last recorded read it stands still.
class PlaybackClock final : public engine::Clock {
public:
    explicit PlaybackClock(const std::vector<double>& reads) : reads(reads) {}
    double now() const override {
        if (reads.empty()) return 0.0;
        const size_t at = next < reads.size() ? next : reads.size() - 1;
        ++next;
        return reads[at];
    }

private:
    const std::vector<double>& reads;
    mutable size_t next = 0;
};

}  // namespace frontend

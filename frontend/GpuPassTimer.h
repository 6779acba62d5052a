// Splits a frame's GPU time into its passes with timestamp queries. Results are read a few
// frames late, so the timer never waits on the GPU; off unless a benchmark turns it on.
#pragma once

#include <epoxy/gl.h>

#include <array>
#include <vector>

#include "frontend/FrameTimer.h"

namespace frontend {

enum class GpuPass { Scene, Shadows, Particles, Ui, Count };

class GpuPassTimer {
public:
    GpuPassTimer() = default;
    ~GpuPassTimer();
    GpuPassTimer(const GpuPassTimer&) = delete;
    GpuPassTimer& operator=(const GpuPassTimer&) = delete;

    void setEnabled(bool on);
    bool enabled() const { return on; }
    // A renderer that only draws at the swap (software GL) stamps every pass at once; waiting for
    // the GPU before each mark gives the split at the price of the frames' usual overlap.
    void setFinishBeforeMarks(bool value) { finishBeforeMarks = value; }
    void beginFrame();
    // Everything the GPU runs from here to the next mark (or the frame's end) counts for this pass.
    void mark(GpuPass pass);
    void endFrame();
    GpuSplit medians() const;

private:
    static constexpr int framesInFlight = 4;
    static constexpr int marksPerFrame = 16;
    struct Slot {
        std::array<GLuint, marksPerFrame + 1> queries{};
        std::array<GpuPass, marksPerFrame> passes{};
        int marks = 0;
        bool pending = false;
    };
    void collect(Slot& slot);

    bool on = false;
    bool made = false;
    bool finishBeforeMarks = false;
    int current = 0;
    std::array<Slot, framesInFlight> slots{};
    std::array<std::vector<double>, static_cast<size_t>(GpuPass::Count)> samples;
};

}  // namespace frontend

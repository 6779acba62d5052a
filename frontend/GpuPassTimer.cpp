/*
 * Turns GPU timestamps taken at the start of each pass into milliseconds per pass. The slots are
 * used in rotation: a frame fills one through mark() and endFrame(), and beginFrame() reads it
 * back when its turn comes round again, so the calls have to come in that order, with a GL context
 * current.
 */
#include "frontend/GpuPassTimer.h"

#include <algorithm>

namespace frontend {

GpuPassTimer::~GpuPassTimer() {
    if (!made) return;
    for (Slot& slot : slots)
        glDeleteQueries(static_cast<GLsizei>(slot.queries.size()), slot.queries.data());
}

void GpuPassTimer::setEnabled(bool value) {
    on = value;
    if (on && !made) {
        for (Slot& slot : slots)
            glGenQueries(static_cast<GLsizei>(slot.queries.size()), slot.queries.data());
        made = true;
    }
}

void GpuPassTimer::beginFrame() {
    if (!on) return;
    current = (current + 1) % framesInFlight;
    Slot& slot = slots[static_cast<size_t>(current)];
    // The old stamps must be collected before marks is reset, since collect() finds the closing
    // stamp by it.
    if (slot.pending) collect(slot);  // issued framesInFlight frames ago
    slot.marks = 0;
    slot.pending = false;
}

void GpuPassTimer::mark(GpuPass pass) {
    if (!on) return;
    Slot& slot = slots[static_cast<size_t>(current)];
    // Past the sixteenth mark the time goes on counting for the last pass accepted. The query
    // array has one place more, for the stamp of endFrame().
    if (slot.marks >= marksPerFrame) return;
    if (finishBeforeMarks) glFinish();
    glQueryCounter(slot.queries[static_cast<size_t>(slot.marks)], GL_TIMESTAMP);
    slot.passes[static_cast<size_t>(slot.marks)] = pass;
    ++slot.marks;
}

void GpuPassTimer::endFrame() {
    if (!on) return;
    Slot& slot = slots[static_cast<size_t>(current)];
    if (slot.marks == 0) return;
    if (finishBeforeMarks) glFinish();
    glQueryCounter(slot.queries[static_cast<size_t>(slot.marks)], GL_TIMESTAMP);
    slot.pending = true;
}

void GpuPassTimer::collect(Slot& slot) {
    GLint available = 0;
    // Stamps finish in the order they were issued, so the closing one being ready covers the
    // earlier ones.
    glGetQueryObjectiv(slot.queries[static_cast<size_t>(slot.marks)], GL_QUERY_RESULT_AVAILABLE, &available);
    if (!available) return;  // a slow frame: it is left out rather than waited for
    std::array<double, static_cast<size_t>(GpuPass::Count)> sums{};
    GLuint64 previous = 0;
    glGetQueryObjectui64v(slot.queries[0], GL_QUERY_RESULT, &previous);
    for (int i = 0; i < slot.marks; ++i) {
        GLuint64 next = 0;
        glGetQueryObjectui64v(slot.queries[static_cast<size_t>(i + 1)], GL_QUERY_RESULT, &next);
        // A pass may be marked more than once: Scene at 0 ms, Shadows at 2, Scene at 3 and the end
        // at 7 give Scene 2 + 4 = 6 and Shadows 1.
        sums[static_cast<size_t>(slot.passes[static_cast<size_t>(i)])] +=
            static_cast<double>(next - previous) / 1.0e6;
        previous = next;
    }
    // A pass without a mark adds 0, which keeps the sample lists equally long; medians() takes the
    // frame count from the first.
    for (size_t p = 0; p < sums.size(); ++p)
        samples[p].push_back(sums[p]);
}

GpuSplit GpuPassTimer::medians() const {
    auto median = [](std::vector<double> sorted) {
        if (sorted.empty()) return 0.0;
        std::sort(sorted.begin(), sorted.end());
        const size_t n = sorted.size();
        return n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) * 0.5;
    };
    GpuSplit out;
    out.frames = static_cast<int>(samples[0].size());
    out.sceneMs = median(samples[static_cast<size_t>(GpuPass::Scene)]);
    out.shadowsMs = median(samples[static_cast<size_t>(GpuPass::Shadows)]);
    out.particlesMs = median(samples[static_cast<size_t>(GpuPass::Particles)]);
    out.uiMs = median(samples[static_cast<size_t>(GpuPass::Ui)]);
    return out;
}

}  // namespace frontend

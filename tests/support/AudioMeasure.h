// Measures of rendered sound for the audio tests: level (RMS, peak, in dBFS too) and the strength
// of one frequency (a Goertzel filter), enough to tell which of several tones is sounding.
#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>

namespace testing_support {

inline double rmsOf(std::span<const float> samples) {
    double sum = 0.0;
    for (float s : samples)
        sum += static_cast<double>(s) * s;
    return samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

inline double peakOf(std::span<const float> samples) {
    double top = 0.0;
    for (float s : samples)
        top = std::max(top, static_cast<double>(std::abs(s)));
    return top;
}

inline double decibels(double level) {
    return 20.0 * std::log10(std::max(level, 1e-12));
}

// Amplitude of the component at `hz` (a full-scale sine gives about 1).
inline double toneLevel(std::span<const float> samples, double hz, int sampleRate) {
    const double w = 2.0 * std::numbers::pi * hz / sampleRate;
    const double k = 2.0 * std::cos(w);
    double s1 = 0.0, s2 = 0.0;
    for (float x : samples) {
        const double s0 = x + k * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - k * s1 * s2;
    return samples.empty() ? 0.0
                           : 2.0 * std::sqrt(std::max(power, 0.0)) / static_cast<double>(samples.size());
}

}  // namespace testing_support

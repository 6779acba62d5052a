/*
 * Each sound is synthesised sample by sample and summed into one mono buffer whose length the
 * constructor fixes, so overlapping sounds mix and whatever runs past the end is dropped. Per
 * sample, a glide sets the pitch or cut-off, the oscillator or noise generator gives a raw value,
 * one-pole filters colour it and the envelope scales it. Nothing clamps the sum, so peaks may pass
 * 1 until normalizePeak rescales them. The two loop methods shorten the buffer, so they belong
 * after the sounds have been added.
 */
#include "SynthBuffer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace soundsynth {
namespace {

constexpr double twoPi = 2.0 * std::numbers::pi;

// Phase counts cycles and must stay in 0..1, which the callers' fmod ensures; the result spans
// -1..1. At phase 0.25 the saw gives -0.5 and the triangle 0.
double waveAt(Wave wave, double phase) {
    switch (wave) {
        case Wave::Sine:
            return std::sin(twoPi * phase);
        case Wave::Saw:
            return 2.0 * phase - 1.0;
        case Wave::Square:
            return phase < 0.5 ? 1.0 : -1.0;
        case Wave::Triangle:
            return phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
    }
    return 0.0;
}

// One-pole low-pass coefficient for a cut-off in Hz.
float onePole(float hz) {
    // A coefficient of 1 makes the filter copy its input, so a cut-off of 0 means unfiltered, not
    // silent.
    if (hz <= 0.0f) return 1.0f;
    return 1.0f - std::exp(-static_cast<float>(twoPi) * hz / static_cast<float>(sampleRate));
}

}  // namespace

float Glide::at(float along) const {
    if (end < 0.0f) return start;
    // The ratio needs both ends above zero; otherwise the glide falls back to linear. Halfway from
    // 400 to 100 this gives 200, the linear path 250.
    if (curve > 0.0f && start > 0.0f && end > 0.0f) return start * std::pow(end / start, along);
    return start + (end - start) * along;
}

float Adsr::gain(float t, float length) const {
    if (t < 0.0f || t > length) return 0.0f;
    float g = sustain;
    if (attack > 0.0f && t < attack)
        g = t / attack;
    else if (decay > 0.0f && t < attack + decay)
        g = 1.0f + (sustain - 1.0f) * (t - attack) / decay;
    // Release scales whatever level the earlier stages gave, so a note too short to finish its
    // attack still fades to zero.
    if (release > 0.0f && t > length - release) g *= std::max(0.0f, (length - t) / release);
    return g;
}

SynthBuffer::SynthBuffer(float seconds) : data(static_cast<size_t>(std::ceil(seconds * sampleRate)), 0.0f) {}

void SynthBuffer::add(const Tone& tone, float at) {
    const auto first = static_cast<size_t>(std::max(0.0f, at) * sampleRate);
    const auto count = static_cast<size_t>(tone.length * sampleRate);
    const double detune = std::pow(2.0, tone.detuneCents / 1200.0);
    double phases[3] = {0.0, 0.31, 0.67};  // spread starts so the detuned pair does not click in
    const float k = onePole(tone.lowpassHz);
    float low = 0.0f;
    for (size_t i = 0; i < count && first + i < data.size(); ++i) {
        const float t = static_cast<float>(i) / sampleRate;
        const float along = tone.length > 0.0f ? t / tone.length : 0.0f;
        double hz = tone.hz.at(along);
        if (tone.vibratoHz > 0.0f)
            hz *= std::pow(2.0, tone.vibratoCents / 1200.0 * std::sin(twoPi * tone.vibratoHz * t));
        double v = waveAt(tone.wave, phases[0]);
        // Adding each sample's step to a running phase keeps the wave continuous while hz changes.
        phases[0] = std::fmod(phases[0] + hz / sampleRate, 1.0);
        if (tone.detuneCents != 0.0f) {
            v += waveAt(tone.wave, phases[1]) + waveAt(tone.wave, phases[2]);
            // Averaging the three oscillators keeps the peak within -1..1, so level means the same
            // with or without detune.
            v /= 3.0;
            phases[1] = std::fmod(phases[1] + hz * detune / sampleRate, 1.0);
            phases[2] = std::fmod(phases[2] + hz / detune / sampleRate, 1.0);
        }
        float s = static_cast<float>(v);
        if (tone.lowpassHz > 0.0f) s = low += k * (s - low);
        data[first + i] += s * tone.level * tone.envelope.gain(t, tone.length);
    }
}

void SynthBuffer::add(const Noise& noise, float at) {
    const auto first = static_cast<size_t>(std::max(0.0f, at) * sampleRate);
    const auto count = static_cast<size_t>(noise.length * sampleRate);
    // Xorshift can never leave a state of zero, so a zero seed gets a fixed substitute.
    uint32_t state = noise.seed != 0 ? noise.seed : 0x9e3779b9u;
    const float kHigh = onePole(noise.highpassHz);
    float low = 0.0f;
    float highLow = 0.0f;
    for (size_t i = 0; i < count && first + i < data.size(); ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const float white = static_cast<float>(state) / 2147483648.0f - 1.0f;
        const float t = static_cast<float>(i) / sampleRate;
        const float along = noise.length > 0.0f ? t / noise.length : 0.0f;
        // The cut-off may glide, so its coefficient is worked out for each sample, while the
        // high-pass one is fixed.
        low += onePole(noise.lowpassHz.at(along)) * (white - low);
        float s = low;
        if (noise.highpassHz > 0.0f) {
            // Subtracting a low-passed copy leaves the highs.
            highLow += kHigh * (s - highLow);
            s -= highLow;
        }
        data[first + i] += s * noise.level * noise.envelope.gain(t, noise.length);
    }
}

void SynthBuffer::shape(const std::function<float(float)>& f) {
    for (size_t i = 0; i < data.size(); ++i)
        data[i] *= f(static_cast<float>(i) / sampleRate);
}

void SynthBuffer::wrapToLoop(float loopLength) {
    const auto n = static_cast<size_t>(loopLength * sampleRate);
    // The modulo lets a tail longer than the loop wrap more than once.
    for (size_t i = n; i < data.size(); ++i)
        data[i % n] += data[i];
    data.resize(n);
}

void SynthBuffer::crossfadeLoop(float fade) {
    // Capping the fade at half the buffer keeps head and tail from overlapping.
    const auto n = std::min(data.size() / 2, static_cast<size_t>(fade * sampleRate));
    const size_t keep = data.size() - n;
    for (size_t i = 0; i < n; ++i) {
        const float w = static_cast<float>(i) / static_cast<float>(n);
        // At i = 0 the result is purely data[keep], the sample that originally followed the new
        // last one, so the jump back is continuous.
        data[i] = data[i] * w + data[keep + i] * (1.0f - w);
    }
    data.resize(keep);
}

void SynthBuffer::normalizePeak(float peak) {
    float top = 0.0f;
    for (float s : data)
        top = std::max(top, std::abs(s));
    // Silence has no peak to scale and would divide by zero.
    if (top <= 0.0f) return;
    const float g = peak / top;
    for (float& s : data)
        s *= g;
}

}  // namespace soundsynth

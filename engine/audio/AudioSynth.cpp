// Oscillators with phase accumulation (so sweeps stay continuous), an ADSR envelope and a small
// xorshift noise source of its own, so making a sound never moves the game's random sequence.
#include "engine/audio/AudioSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Log.h"

namespace engine {

// tone() and mix() check their specs, turn seconds into a frame count, zero a mono buffer and have
// render() fill it before AudioClip::fromFloat() takes it over. render() adds to the buffer
// instead of overwriting it, which is what lets mix() lay tones over one another. It asks
// envelopeGain() for the level at each frame. Phase and noise state are local to a call, so the
// same spec gives the same samples each time.
float AudioSynth::envelopeGain(const Envelope& e, float duration, float t) {
    if (t < 0.0f || t > duration) return 0.0f;
    float gain = e.sustain;
    if (e.attack > 0.0f && t < e.attack) {
        gain = t / e.attack;
    } else if (e.decay > 0.0f && t < e.attack + e.decay) {
        // Falls from 1 to the sustain level: with attack 0.1, decay 0.2 and sustain 0.5, the gain
        // at 0.2 s is 0.75.
        gain = 1.0f + (e.sustain - 1.0f) * (t - e.attack) / e.decay;
    }
    const float releaseStart = duration - e.release;
    // The release scales whatever gain was reached, so it fades to 0 even when it overlaps the
    // attack or decay. With duration 1 and release 0.2, the factor at 0.9 s is one half.
    if (e.release > 0.0f && t > releaseStart) gain *= std::max(0.0f, (duration - t) / e.release);
    return gain;
}

bool AudioSynth::validSpec(const std::string& name, const ToneSpec& spec) {
    // Written as negated comparisons so that NaN is refused as well.
    if (!(spec.duration >= 0.0f) || !(spec.frequency >= 0.0f)) {
        log().error("Synthesized sound \"{}\": duration {} s and frequency {} Hz must not be negative", name,
                    spec.duration, spec.frequency);
        return false;
    }
    return true;
}

void AudioSynth::render(const ToneSpec& spec, int sampleRate, float* out, size_t frames) {
    const double rate = sampleRate;
    const double endFrequency = spec.frequencyEnd >= 0.0f ? spec.frequencyEnd : spec.frequency;
    // Xorshift never leaves 0, so a seed of 0 is swapped for another value.
    uint32_t noise = spec.seed != 0 ? spec.seed : 0x9e3779b9u;
    double phase = 0.0;  // cycles, 0 to 1
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double along = spec.duration > 0.0f ? t / spec.duration : 0.0;
        // A sweep from 440 to 880 Hz over 2 s is at 660 Hz after 1 s.
        const double frequency = spec.frequency + (endFrequency - spec.frequency) * along;
        double value = 0.0;
        switch (spec.waveform) {
            case Waveform::Sine:
                value = std::sin(2.0 * std::numbers::pi * phase);
                break;
            case Waveform::Square:
                value = phase < 0.5 ? 1.0 : -1.0;
                break;
            case Waveform::Saw:
                value = 2.0 * phase - 1.0;
                break;
            case Waveform::Triangle:
                value = phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
                break;
            case Waveform::Noise:
                noise ^= noise << 13;
                noise ^= noise >> 17;
                noise ^= noise << 5;
                // Maps the 32-bit range onto -1 to 1.
                value = static_cast<double>(noise) / 2147483647.5 - 1.0;
                break;
        }
        const float gain = envelopeGain(spec.envelope, spec.duration, static_cast<float>(t));
        out[i] += static_cast<float>(value) * spec.amplitude * gain;
        phase += frequency / rate;
        // The waveform formulas above need a phase from 0 up to 1.
        phase -= std::floor(phase);
    }
}

std::shared_ptr<AudioClip> AudioSynth::tone(std::string name, const ToneSpec& spec, int sampleRate) {
    if (!validSpec(name, spec) || sampleRate <= 0) return nullptr;
    const auto frames = static_cast<size_t>(std::llround(static_cast<double>(spec.duration) * sampleRate));
    std::vector<float> samples(frames, 0.0f);
    render(spec, sampleRate, samples.data(), frames);
    return AudioClip::fromFloat(std::move(name), 1, sampleRate, std::move(samples));
}

std::shared_ptr<AudioClip> AudioSynth::mix(std::string name, const std::vector<ToneLayer>& layers,
                                           int sampleRate) {
    if (sampleRate <= 0) return nullptr;
    size_t total = 0;
    // This pass checks every layer and finds the length before anything is rendered; one bad layer
    // refuses the whole mix. A negative start counts as 0.
    for (const auto& layer : layers) {
        if (!validSpec(name, layer.tone)) return nullptr;
        const double end = std::max(0.0f, layer.start) + layer.tone.duration;
        total = std::max(total, static_cast<size_t>(std::llround(end * sampleRate)));
    }
    std::vector<float> samples(total, 0.0f);
    for (const auto& layer : layers) {
        const auto first = static_cast<size_t>(std::llround(std::max(0.0f, layer.start) * sampleRate));
        // Start and duration are rounded separately and can overrun the rounded end. At rate 1, a
        // start and duration of 0.5 s each round to 1 frame while the end is also 1, so 0 frames
        // are left to render.
        const auto frames = std::min(
            total - first,
            static_cast<size_t>(std::llround(static_cast<double>(layer.tone.duration) * sampleRate)));
        render(layer.tone, sampleRate, samples.data() + first, frames);
    }
    // Clipped only once all layers are in: 0.8 + 0.8 - 0.8 should give 0.8, but clipping midway
    // would give 0.2.
    for (float& s : samples)
        s = std::clamp(s, -1.0f, 1.0f);
    return AudioClip::fromFloat(std::move(name), 1, sampleRate, std::move(samples));
}

}  // namespace engine

// The clip maker's little studio: a mono float buffer with oscillators that keep their phase
// through pitch sweeps, band-limited noise, one-pole filters, envelopes and the finishing steps
// (seamless loops, peak normalising). Deterministic: the noise has its own seeded generator.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace soundsynth {

constexpr int sampleRate = 44100;

enum class Wave { Sine, Saw, Square, Triangle };

// A value that moves over a note's life: from `start` to `end` with an exponential (curve > 0)
// or linear (curve 0) glide.
struct Glide {
    float start = 0.0f;
    float end = -1.0f;  // below 0: holds `start`
    float curve = 0.0f;
    float at(float along) const;  // along: 0 to 1 through the note
};

// Attack, decay to sustain, release at the end of the note; seconds and levels 0..1.
struct Adsr {
    float attack = 0.005f;
    float decay = 0.0f;
    float sustain = 1.0f;
    float release = 0.05f;
    float gain(float t, float length) const;
};

struct Tone {
    Wave wave = Wave::Sine;
    Glide hz{440.0f};
    float length = 0.2f;  // seconds
    float level = 0.5f;
    Adsr envelope;
    float detuneCents = 0.0f;  // a second oscillator this far above (and one below): a fat engine
    float vibratoHz = 0.0f;
    float vibratoCents = 0.0f;
    float lowpassHz = 0.0f;  // 0: no filter
};

struct Noise {
    float length = 0.3f;
    float level = 0.5f;
    Adsr envelope;
    Glide lowpassHz{8000.0f};  // the colour: a falling cut-off is an explosion dying away
    float highpassHz = 0.0f;   // 0: none; a high cut-off is a hi-hat or wind hiss
    uint32_t seed = 1;
};

class SynthBuffer {
public:
    explicit SynthBuffer(float seconds);

    void add(const Tone& tone, float at);
    void add(const Noise& noise, float at);
    // Multiplies each sample by f(t), t in seconds: tremolo, a fade.
    void shape(const std::function<float(float)>& f);

    // Folds everything past `loopLength` back onto the start, so a pattern's tails ring into its
    // first beat, and cuts the buffer to that length.
    void wrapToLoop(float loopLength);
    // Cross-fades the last `fade` seconds into the first ones, then drops them: noise loops seamlessly.
    void crossfadeLoop(float fade);
    void normalizePeak(float peak);  // peak, 0..1 (for example 0.7 for -3 dBFS)

    const std::vector<float>& samples() const { return data; }
    std::vector<float>& samples() { return data; }

private:
    std::vector<float> data;
};

}  // namespace soundsynth

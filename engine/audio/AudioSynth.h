// Sounds made in code: tones (sine, square, saw, triangle) and noise shaped by an envelope, with
// an optional pitch sweep, alone or layered. The game's sounds and the audio tests use them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

enum class Waveform { Sine, Square, Saw, Triangle, Noise };

// Attack, decay and release in seconds; sustain is a level from 0 to 1. The release ends the tone.
struct Envelope {
    float attack = 0.0f;
    float decay = 0.0f;
    float sustain = 1.0f;
    float release = 0.0f;
};

struct ToneSpec {
    Waveform waveform = Waveform::Sine;
    float frequency = 440.0f;    // Hz at the start
    float frequencyEnd = -1.0f;  // Hz at the end of a linear sweep; below 0: no sweep
    float duration = 1.0f;       // seconds
    float amplitude = 0.5f;      // peak, 0 to 1
    Envelope envelope;
    uint32_t seed = 1;  // noise only: the same seed gives the same noise
};

struct ToneLayer {
    ToneSpec tone;
    float start = 0.0f;  // seconds from the start of the mix
};

class AudioSynth {
public:
    AudioSynth() = delete;

    static constexpr int defaultSampleRate = 44100;

    // A mono float clip; nullptr (and a log line) for a duration or frequency below 0.
    static std::shared_ptr<AudioClip> tone(std::string name, const ToneSpec& spec,
                                           int sampleRate = defaultSampleRate);
    // Layers summed into one mono clip as long as the latest-ending layer, clipped to -1..1.
    static std::shared_ptr<AudioClip> mix(std::string name, const std::vector<ToneLayer>& layers,
                                          int sampleRate = defaultSampleRate);
    // Envelope gain at `t` seconds into a tone of `duration` seconds.
    static float envelopeGain(const Envelope& envelope, float duration, float t);

private:
    static bool validSpec(const std::string& name, const ToneSpec& spec);
    static void render(const ToneSpec& spec, int sampleRate, float* out, size_t frames);
};

}  // namespace engine

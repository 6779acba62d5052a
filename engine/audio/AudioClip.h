// A sound held in memory as PCM frames (mono or stereo, 16-bit or float), shared by the sources
// that play it. Backends upload a clip once and keep it by its identifier.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    enum class SampleFormat { Int16, Float32 };

    // Both return nullptr (and log one line naming the clip) for a channel count other than 1 or
    // 2, a sample rate of 0 or less, or a sample count that is not a whole number of frames.
    static std::shared_ptr<AudioClip> fromInt16(std::string name, int channels, int sampleRate,
                                                std::vector<int16_t> samples);
    static std::shared_ptr<AudioClip> fromFloat(std::string name, int channels, int sampleRate,
                                                std::vector<float> samples);

    uint64_t id() const { return clipId; }  // unique per process, never reused
    const std::string& name() const { return clipName; }
    SampleFormat format() const { return sampleFormat; }
    int channels() const { return channelCount; }
    int sampleRate() const { return rate; }
    int64_t frameCount() const { return frames; }
    float length() const { return static_cast<float>(static_cast<double>(frames) / rate); }  // seconds

    // Interleaved samples; only the one matching format() is filled.
    const std::vector<int16_t>& int16Samples() const { return pcm16; }
    const std::vector<float>& floatSamples() const { return pcmFloat; }

private:
    AudioClip(std::string name, SampleFormat format, int channels, int sampleRate, int64_t frames);
    static bool validate(const std::string& name, int channels, int sampleRate, size_t sampleCount);

    uint64_t clipId;
    std::string clipName;
    SampleFormat sampleFormat;
    int channelCount;
    int rate;  // frames per second
    int64_t frames;
    std::vector<int16_t> pcm16;
    std::vector<float> pcmFloat;
};

}  // namespace engine

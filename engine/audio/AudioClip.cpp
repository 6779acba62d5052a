// PCM clips: validation of the layout and the identifiers backends cache uploads by.
#include "engine/audio/AudioClip.h"

#include <atomic>

#include "engine/core/Log.h"

namespace engine {
namespace {
// Both factories run validate() before anything is built, so the constructor only ever gets a
// checked layout, and each then moves the samples into the one vector that fits its format.
// Construction draws the identifier from this shared counter. It is atomic, so clips made on
// different threads at once still get different identifiers; the first one is 1.
std::atomic<uint64_t> nextClipId{1};
}

AudioClip::AudioClip(std::string name, SampleFormat format, int channels, int sampleRate, int64_t frameTotal)
    : clipId(nextClipId++),
      clipName(std::move(name)),
      sampleFormat(format),
      channelCount(channels),
      rate(sampleRate),
      frames(frameTotal) {}

// The channel test has to come first: with 0 channels the remainder below would divide by zero.
// Seven samples in stereo are refused, while no samples at all pass and give an empty clip.
bool AudioClip::validate(const std::string& name, int channels, int sampleRate, size_t sampleCount) {
    if (channels != 1 && channels != 2) {
        log().error("Audio clip \"{}\": {} channels (only mono or stereo are played)", name, channels);
        return false;
    }
    if (sampleRate <= 0) {
        log().error("Audio clip \"{}\": sample rate {} is not positive", name, sampleRate);
        return false;
    }
    if (sampleCount % static_cast<size_t>(channels) != 0) {
        log().error("Audio clip \"{}\": {} samples do not make whole {}-channel frames", name, sampleCount,
                    channels);
        return false;
    }
    return true;
}

std::shared_ptr<AudioClip> AudioClip::fromInt16(std::string name, int channels, int sampleRate,
                                                std::vector<int16_t> samples) {
    if (!validate(name, channels, sampleRate, samples.size())) return nullptr;
    const auto frameTotal = static_cast<int64_t>(samples.size() / static_cast<size_t>(channels));
    // The constructor is private, so std::make_shared could not reach it.
    std::shared_ptr<AudioClip> clip(
        new AudioClip(std::move(name), SampleFormat::Int16, channels, sampleRate, frameTotal));
    // The frame total was taken before this move: 6 stereo samples make 3 frames.
    clip->pcm16 = std::move(samples);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::fromFloat(std::string name, int channels, int sampleRate,
                                                std::vector<float> samples) {
    if (!validate(name, channels, sampleRate, samples.size())) return nullptr;
    const auto frameTotal = static_cast<int64_t>(samples.size() / static_cast<size_t>(channels));
    std::shared_ptr<AudioClip> clip(
        new AudioClip(std::move(name), SampleFormat::Float32, channels, sampleRate, frameTotal));
    clip->pcmFloat = std::move(samples);
    return clip;
}

}  // namespace engine

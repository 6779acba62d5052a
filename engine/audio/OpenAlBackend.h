// OpenAL Soft output: a sound device, or a loopback device that renders the mix into memory
// (used by the tests to listen to what the game plays). A fixed pool of AL sources are the
// voices; each clip is uploaded to one AL buffer the first time a voice plays it.
#pragma once

#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class OpenAlBackend : public AudioBackend {
public:
    static constexpr int defaultVoices = 32;

    // The default output device; nullptr with the reason in `error` when there is none.
    static std::unique_ptr<OpenAlBackend> openDevice(std::string& error, int voices = defaultVoices);
    // A loopback device mixing mono float samples at `sampleRate`; nullptr with the reason when
    // the library lacks the loopback extension.
    static std::unique_ptr<OpenAlBackend> openLoopback(std::string& error, int sampleRate = 48000,
                                                       int voices = defaultVoices);

    ~OpenAlBackend() override;
    OpenAlBackend(const OpenAlBackend&) = delete;
    OpenAlBackend& operator=(const OpenAlBackend&) = delete;

    const std::string& name() const override { return deviceName; }
    int voiceCount() const override { return static_cast<int>(sources.size()); }
    void setVoiceClip(int voice, const std::shared_ptr<const AudioClip>& clip) override;
    void setVoiceGain(int voice, float gain) override;
    void setVoicePitch(int voice, float pitch) override;
    void setVoiceLooping(int voice, bool loop) override;
    void playVoice(int voice, float offsetSeconds) override;
    void resumeVoice(int voice) override;
    void pauseVoice(int voice) override;
    void stopVoice(int voice) override;
    void setMasterGain(float gain) override;

    bool isLoopback() const { return loopback; }
    int sampleRate() const { return mixRate; }
    // Loopback only: mixes out.size() mono frames of what the voices play now.
    void render(std::span<float> out);
    // Clips uploaded and still held (a clip no source holds any more is dropped at the next upload).
    size_t uploadedClipCount() const { return buffers.size(); }

private:
    struct Upload {
        std::shared_ptr<const AudioClip> clip;
        unsigned buffer = 0;
    };

    OpenAlBackend() = default;
    bool createContext(std::string& error, const int* attributes, int voices);
    void bind() const;
    unsigned bufferFor(const std::shared_ptr<const AudioClip>& clip);
    void dropUnusedUploads();
    bool validVoice(int voice) const { return voice >= 0 && voice < voiceCount(); }

    void* device = nullptr;   // ALCdevice, kept opaque so that no AL header leaks out of engine/audio
    void* context = nullptr;  // ALCcontext
    std::string deviceName;
    bool loopback = false;
    bool floatFormats = false;  // AL_EXT_FLOAT32: float clips upload as they are
    int mixRate = 0;
    std::vector<unsigned> sources;             // AL source per voice
    std::vector<const AudioClip*> voiceClips;  // clip bound to each voice, or null
    std::map<uint64_t, Upload> buffers;        // by clip identifier
    void* renderSamples = nullptr;             // alcRenderSamplesSOFT of the loopback extension
};

}  // namespace engine

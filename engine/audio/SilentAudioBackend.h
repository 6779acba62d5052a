// The output used when there is no sound device, and in the headless mode: voices that play
// nothing. The audio system's own bookkeeping (positions, ends, pauses) still runs above it.
#pragma once

#include "engine/audio/AudioBackend.h"

namespace engine {

class SilentAudioBackend final : public AudioBackend {
public:
    explicit SilentAudioBackend(int voices = 32);

    const std::string& name() const override;
    int voiceCount() const override { return voices; }
    void setVoiceClip(int voice, const std::shared_ptr<const AudioClip>& clip) override;
    void setVoiceGain(int, float) override {}
    void setVoicePitch(int, float) override {}
    void setVoiceLooping(int, bool) override {}
    void playVoice(int, float) override {}
    void resumeVoice(int) override {}
    void pauseVoice(int) override {}
    void stopVoice(int) override {}
    void setMasterGain(float) override {}

private:
    int voices;
    std::string deviceName = "silent";
};

}  // namespace engine

// What the audio system asks of a sound output: a fixed pool of voices, each playing one clip
// with a gain, pitch and loop flag, plus a master gain. The system decides which source owns
// which voice and when; a backend only carries that out.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual const std::string& name() const = 0;  // device name, for the log
    virtual int voiceCount() const = 0;

    // Voices are numbered 0 to voiceCount() - 1. Setting a clip stops the voice; nullptr unbinds it.
    virtual void setVoiceClip(int voice, const std::shared_ptr<const AudioClip>& clip) = 0;
    virtual void setVoiceGain(int voice, float gain) = 0;    // 0 to 1
    virtual void setVoicePitch(int voice, float pitch) = 0;  // playback rate, 0 or more
    virtual void setVoiceLooping(int voice, bool loop) = 0;
    virtual void playVoice(int voice, float offsetSeconds) = 0;  // from the offset into the clip
    virtual void resumeVoice(int voice) = 0;                     // on from where it paused
    virtual void pauseVoice(int voice) = 0;
    virtual void stopVoice(int voice) = 0;
    virtual void setMasterGain(float gain) = 0;

    // The sound device if there is one; otherwise silence, with one warning line
    // ("no sound device: ...").
    static std::unique_ptr<AudioBackend> openDefaultDevice();
};

}  // namespace engine

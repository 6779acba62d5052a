// Silence: the voices accept everything and play nothing.
#include "engine/audio/SilentAudioBackend.h"

#include <algorithm>

namespace engine {

SilentAudioBackend::SilentAudioBackend(int voiceTotal) : voices(std::max(1, voiceTotal)) {}

const std::string& SilentAudioBackend::name() const {
    return deviceName;
}

void SilentAudioBackend::setVoiceClip(int, const std::shared_ptr<const AudioClip>&) {}

}  // namespace engine

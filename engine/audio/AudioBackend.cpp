// Choosing the output: the OpenAL device when one opens, silence otherwise (never fatal).
#include "engine/audio/AudioBackend.h"

#include "engine/audio/OpenAlBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Log.h"

namespace engine {

std::unique_ptr<AudioBackend> AudioBackend::openDefaultDevice() {
    std::string error;
    if (auto device = OpenAlBackend::openDevice(error)) {
        log().info("Sound device \"{}\" open with {} voices", device->name(), device->voiceCount());
        return device;
    }
    log().warn("no sound device: {}", error);
    return std::make_unique<SilentAudioBackend>();
}

}  // namespace engine

// OpenAL Soft behind the voice interface. Sources are 2D (listener-relative at the origin, no
// distance model); the listener gain is the master volume. Every call binds this backend's
// context first, so a test may open and close devices one after another.
#include "engine/audio/OpenAlBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {

// The header stores the device as an opaque pointer, so each ALC call on it in this file casts it
// back here.
ALCdevice* alDevice(void* device) {
    return static_cast<ALCdevice*>(device);
}

// Reading the ALC error also clears it, so this has to run straight after the failed call and
// gives the reason only once.
std::string alcErrorText(ALCdevice* device) {
    const ALCenum code = alcGetError(device);
    const ALCchar* text = alcGetString(device, code);
    return text ? text : "unknown ALC error";
}

}  // namespace

// On success the caller owns a backend with its context and voices ready; on failure `error` holds
// the reason and the result is null. `voices` is an upper limit, since createContext accepts a
// smaller pool.
std::unique_ptr<OpenAlBackend> OpenAlBackend::openDevice(std::string& error, int voices) {
    ALCdevice* opened = alcOpenDevice(nullptr);
    if (!opened) {
        error = "the default OpenAL device did not open";
        return nullptr;
    }
    std::unique_ptr<OpenAlBackend> backend(new OpenAlBackend());
    // The backend takes the device before anything else can fail, so an early return below lets
    // its destructor close it.
    backend->device = opened;
    const ALCchar* specifier = alcGetString(opened, ALC_DEVICE_SPECIFIER);
    backend->deviceName = specifier ? specifier : "OpenAL device";
    // An attribute list holding just its terminator asks for the device's defaults. The mix rate
    // is therefore the device's choice and is read back once the context exists.
    const ALCint attributes[] = {0};
    if (!backend->createContext(error, attributes, voices)) return nullptr;
    ALCint frequency = 0;
    alcGetIntegerv(opened, ALC_FREQUENCY, 1, &frequency);
    backend->mixRate = frequency;
    return backend;
}

// Opens a device that produces sound only when render() asks for it. Extension, entry points,
// device and sample format are checked in turn, and each failure leaves its own reason in `error`.
std::unique_ptr<OpenAlBackend> OpenAlBackend::openLoopback(std::string& error, int sampleRate, int voices) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        error = "the OpenAL library has no loopback extension (ALC_SOFT_loopback)";
        return nullptr;
    }
    // Extension functions are looked up at run time, so the program still starts with a library
    // that lacks them. The render function is kept as a plain pointer and cast back in render().
    auto openLoopbackDevice = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto formatSupported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    void* render = alcGetProcAddress(nullptr, "alcRenderSamplesSOFT");
    if (!openLoopbackDevice || !formatSupported || !render) {
        error = "the OpenAL loopback functions are missing";
        return nullptr;
    }
    ALCdevice* opened = openLoopbackDevice(nullptr);
    if (!opened) {
        error = "the OpenAL loopback device did not open";
        return nullptr;
    }
    std::unique_ptr<OpenAlBackend> backend(new OpenAlBackend());
    backend->device = opened;
    backend->deviceName = "OpenAL loopback";
    backend->loopback = true;
    backend->renderSamples = render;
    backend->mixRate = sampleRate;
    // The format is tested before a context is requested with it, so an unusable rate gives a
    // precise message rather than a general context error.
    if (!formatSupported(opened, sampleRate, ALC_MONO_SOFT, ALC_FLOAT_SOFT)) {
        error = "the loopback device cannot mix mono float samples at " + std::to_string(sampleRate) + " Hz";
        return nullptr;
    }
    // These pairs fix the layout that render() relies on: one float per frame at exactly
    // `sampleRate`. HRTF and the output limiter are off, so neither of them alters the mixed
    // samples.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_MONO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 sampleRate,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 ALC_OUTPUT_LIMITER_SOFT,
                                 ALC_FALSE,
                                 0};
    if (!backend->createContext(error, attributes, voices)) return nullptr;
    return backend;
}

// Makes the context and fills the voice pool. On false the caller drops the backend, whose
// destructor frees whatever was made up to that point.
bool OpenAlBackend::createContext(std::string& error, const int* attributes, int voices) {
    ALCcontext* made = alcCreateContext(alDevice(device), attributes);
    if (!made) {
        error = "no OpenAL context on \"" + deviceName + "\": " + alcErrorText(alDevice(device));
        return false;
    }
    context = made;
    bind();
    // Clears any older error, so that the check in the loop below reports only on alGenSources.
    alGetError();
    alDistanceModel(AL_NONE);
    floatFormats = alIsExtensionPresent("AL_EXT_FLOAT32") == AL_TRUE;
    // Sources are made one at a time, so a device that runs out still leaves a usable pool: if 32
    // are asked for and the 21st fails, voices 0 to 19 remain and voiceCount() returns 20.
    for (int i = 0; i < voices; ++i) {
        ALuint source = 0;
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) break;  // the device offers fewer voices than asked for
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
        sources.push_back(source);
    }
    if (sources.empty()) {
        error = "\"" + deviceName + "\" gives no sources";
        return false;
    }
    // Runs parallel to `sources`: both are indexed by voice, and validVoice() guards the two
    // together.
    voiceClips.assign(sources.size(), nullptr);
    return true;
}

// Also cleans up a half-built backend, hence the null checks. The order matters: AL refuses to
// delete a buffer still attached to a source, so sources are detached and deleted first, then
// buffers. The context is destroyed once it is no longer current, and the device closes last.
OpenAlBackend::~OpenAlBackend() {
    if (context) {
        bind();
        for (ALuint source : sources) {
            alSourceStop(source);
            alSourcei(source, AL_BUFFER, 0);
        }
        if (!sources.empty()) alDeleteSources(static_cast<ALsizei>(sources.size()), sources.data());
        for (auto& [id, upload] : buffers)
            alDeleteBuffers(1, &upload.buffer);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(static_cast<ALCcontext*>(context));
    }
    if (device) alcCloseDevice(alDevice(device));
}

// AL calls act on whichever context is current, so this must come before any of them. The switch
// is skipped when the context is already the right one.
void OpenAlBackend::bind() const {
    auto* wanted = static_cast<ALCcontext*>(context);
    if (alcGetCurrentContext() != wanted) alcMakeContextCurrent(wanted);
}

// Frees the buffers of clips that nothing outside this backend uses. It needs the context bound,
// which its caller bufferFor() inherits from setVoiceClip().
void OpenAlBackend::dropUnusedUploads() {
    for (auto it = buffers.begin(); it != buffers.end();) {
        const AudioClip* clip = it->second.clip.get();
        // A voice keeps only a raw pointer to its clip. The shared pointer in `buffers` keeps that
        // clip alive, so an entry must stay while a voice is bound to it, even if every other
        // owner has gone.
        const bool bound = std::find(voiceClips.begin(), voiceClips.end(), clip) != voiceClips.end();
        // A use count of 1 means that the map's own reference is the last one.
        if (!bound && it->second.clip.use_count() == 1) {
            alDeleteBuffers(1, &it->second.buffer);
            it = buffers.erase(it);
        } else {
            ++it;
        }
    }
}

// Returns the AL buffer for a clip, uploading it on first use, or 0 if the upload fails. A failure
// is not remembered, so the next request for that clip tries again.
unsigned OpenAlBackend::bufferFor(const std::shared_ptr<const AudioClip>& clip) {
    if (auto it = buffers.find(clip->id()); it != buffers.end()) return it->second.buffer;
    dropUnusedUploads();
    // An error left by an earlier call would otherwise be blamed on this upload and throw away a
    // good buffer.
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    const bool stereo = clip->channels() == 2;
    if (clip->format() == AudioClip::SampleFormat::Int16) {
        const auto& data = clip->int16Samples();
        alBufferData(buffer, stereo ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, data.data(),
                     static_cast<ALsizei>(data.size() * sizeof(int16_t)), clip->sampleRate());
    } else if (floatFormats) {
        const auto& data = clip->floatSamples();
        alBufferData(buffer, stereo ? AL_FORMAT_STEREO_FLOAT32 : AL_FORMAT_MONO_FLOAT32, data.data(),
                     static_cast<ALsizei>(data.size() * sizeof(float)), clip->sampleRate());
    } else {
        // Without float support the samples become 16-bit. They are clamped first, because louder
        // values would not fit: 0.5 becomes 16384, and 1.7 is held to 1.0 and becomes 32767. The
        // temporary vector may go afterwards, as alBufferData copies its input.
        std::vector<int16_t> converted;
        converted.reserve(clip->floatSamples().size());
        for (float s : clip->floatSamples())
            converted.push_back(static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f)));
        alBufferData(buffer, stereo ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, converted.data(),
                     static_cast<ALsizei>(converted.size() * sizeof(int16_t)), clip->sampleRate());
    }
    if (const ALenum code = alGetError(); code != AL_NO_ERROR) {
        log().error("Audio clip \"{}\" could not be uploaded to \"{}\" (AL error 0x{:x})", clip->name(),
                    deviceName, code);
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    buffers.emplace(clip->id(), Upload{clip, buffer});
    return buffer;
}

// Leaves the voice stopped with the new clip attached, ready for playVoice(). A null or empty
// clip, or a failed upload, leaves it with no clip, and playVoice() and resumeVoice() then do
// nothing.
void OpenAlBackend::setVoiceClip(int voice, const std::shared_ptr<const AudioClip>& clip) {
    if (!validVoice(voice)) return;
    bind();
    const ALuint source = sources[static_cast<size_t>(voice)];
    // The voice lets go of its old clip before bufferFor() runs, so that clip can be among the
    // uploads dropped there. AL also rejects a change of buffer on a playing or paused source.
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    voiceClips[static_cast<size_t>(voice)] = nullptr;
    if (!clip || clip->frameCount() == 0) return;
    const ALuint buffer = bufferFor(clip);
    if (buffer == 0) return;
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    voiceClips[static_cast<size_t>(voice)] = clip.get();
}

void OpenAlBackend::setVoiceGain(int voice, float gain) {
    if (!validVoice(voice)) return;
    bind();
    alSourcef(sources[static_cast<size_t>(voice)], AL_GAIN, std::clamp(gain, 0.0f, 1.0f));
}

void OpenAlBackend::setVoicePitch(int voice, float pitch) {
    if (!validVoice(voice)) return;
    bind();
    alSourcef(sources[static_cast<size_t>(voice)], AL_PITCH, std::max(0.0f, pitch));
}

void OpenAlBackend::setVoiceLooping(int voice, bool loop) {
    if (!validVoice(voice)) return;
    bind();
    alSourcei(sources[static_cast<size_t>(voice)], AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

// Starts from `offsetSeconds` whatever the voice was doing before. An offset set on a rewound
// source takes effect at the next play, so the sound begins there directly.
void OpenAlBackend::playVoice(int voice, float offsetSeconds) {
    if (!validVoice(voice) || !voiceClips[static_cast<size_t>(voice)]) return;
    bind();
    const ALuint source = sources[static_cast<size_t>(voice)];
    alSourceStop(source);
    alSourceRewind(source);
    if (offsetSeconds > 0.0f) alSourcef(source, AL_SEC_OFFSET, offsetSeconds);
    alSourcePlay(source);
}

void OpenAlBackend::resumeVoice(int voice) {
    if (!validVoice(voice) || !voiceClips[static_cast<size_t>(voice)]) return;
    bind();
    const ALuint source = sources[static_cast<size_t>(voice)];
    ALint state = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    // alSourcePlay would restart a voice that is already playing and start a stopped one from the
    // beginning, so only a paused voice is touched.
    if (state == AL_PAUSED) alSourcePlay(source);
}

void OpenAlBackend::pauseVoice(int voice) {
    if (!validVoice(voice)) return;
    bind();
    alSourcePause(sources[static_cast<size_t>(voice)]);
}

// The clip stays attached, so playVoice() can start it again without another setVoiceClip().
void OpenAlBackend::stopVoice(int voice) {
    if (!validVoice(voice)) return;
    bind();
    alSourceStop(sources[static_cast<size_t>(voice)]);
}

void OpenAlBackend::setMasterGain(float gain) {
    bind();
    alListenerf(AL_GAIN, std::clamp(gain, 0.0f, 1.0f));
}

void OpenAlBackend::render(std::span<float> out) {
    if (!loopback) {
        log().error("Audio render asked of \"{}\", which is not a loopback device", deviceName);
        return;
    }
    bind();
    auto renderFn = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(renderSamples);
    // The third argument counts frames. In mono a frame is one float, so the span's size fits
    // directly: 480 floats at 48000 Hz are 10 ms of sound.
    renderFn(alDevice(device), out.data(), static_cast<ALCsizei>(out.size()));
}

}  // namespace engine

// A component that plays one clip: volume, pitch, loop, play on awake, play, stop, pause and a
// time position. Deactivating or disabling the object stops it. The scene's AudioSystem keeps
// the position running and lends the source one of the output's voices while it plays.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSystem;

class AudioSource : public Component {
public:
    AudioSource() = default;
    explicit AudioSource(std::shared_ptr<const AudioClip> clip) : source(std::move(clip)) {}

    const std::shared_ptr<const AudioClip>& clip() const { return source; }
    void setClip(std::shared_ptr<const AudioClip> value);  // stops a source that is playing
    float volume() const { return gain; }
    void setVolume(float value);  // clamped to 0..1
    float pitch() const { return rate; }
    void setPitch(float value);  // playback rate; 2 plays an octave higher and twice as fast
    bool loop() const { return looping; }
    void setLoop(bool value);
    bool playOnAwake() const { return autoPlay; }
    void setPlayOnAwake(bool value) { autoPlay = value; }
    int priority() const { return rank; }
    void setPriority(int value);  // 0 (most important) to 256; voices go to the lower numbers first

    // Starts the clip from its beginning (also after pause()). Does nothing without a clip; logs
    // when the object is inactive or the component disabled.
    void play();
    void stop();
    void pause();  // keeps the position; play() restarts, unPause() goes on
    void unPause();
    // True from play() until stop() or the end of a clip that does not loop; false while paused.
    // The global pause of the audio output leaves it true.
    bool isPlaying() const { return state == State::Playing; }
    bool isPaused() const { return state == State::Paused; }
    float time() const { return static_cast<float>(position); }  // seconds into the clip
    void setTime(float seconds);                                 // clamped into the clip
    bool hasVoice() const { return voice >= 0; }  // false for a playing source that lost its voice

protected:
    void awake() override;
    void start() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class AudioSystem;
    enum class State { Stopped, Playing, Paused };

    std::shared_ptr<const AudioClip> source;
    float gain = 1.0f;
    float rate = 1.0f;
    bool looping = false;
    bool autoPlay = true;
    int rank = 128;

    enum class VoiceState { Idle, Running, Held };  // the voice is cued, sounding, or paused by us

    AudioSystem* system = nullptr;
    State state = State::Stopped;
    double position = 0.0;  // seconds into the clip
    int voice = -1;         // backend voice, or -1
    VoiceState voiceState = VoiceState::Idle;
    uint64_t playSerial = 0;  // order of the last play(): among equals the oldest loses its voice
    bool startRan = false;
};

}  // namespace engine

// Source settings and play state; the audio system turns them into voice calls.
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

// Each call stores the new state, position or setting here first and then tells the system, which
// reads them back from the source. awake() registers the source and onDestroy() takes it out;
// outside that span the system pointer is null, the setters only store their value and play() does
// nothing. Automatic playing begins in start(), or in onEnable() once start() has run.
void AudioSource::awake() {
    system = &scene().getOrAddSystem<AudioSystem>();
    system->attach(*this);
}

void AudioSource::start() {
    startRan = true;
    if (autoPlay && source) play();
}

void AudioSource::onEnable() {
    // The first enabling comes before the builder has set the clip; start() covers that one.
    if (startRan && autoPlay && source) play();
}

void AudioSource::onDisable() {
    stop();
}

void AudioSource::onDestroy() {
    if (system) system->detach(*this);
    system = nullptr;
}

void AudioSource::setClip(std::shared_ptr<const AudioClip> value) {
    if (value == source) return;
    // Stopping first gives back the voice that is bound to the old clip.
    stop();
    source = std::move(value);
    if (system) system->clipChanged(*this);
}

void AudioSource::setVolume(float value) {
    gain = std::clamp(value, 0.0f, 1.0f);
    if (system) system->pushSettings(*this);
}

void AudioSource::setPitch(float value) {
    rate = value;
    if (system) system->pushSettings(*this);
}

void AudioSource::setLoop(bool value) {
    looping = value;
    if (system) system->pushSettings(*this);
}

// Nothing is pushed to the voice: the system reads the rank the next time sources compete for one.
void AudioSource::setPriority(int value) {
    rank = std::clamp(value, 0, 256);
}

void AudioSource::play() {
    if (!source || !system) return;
    if (!isActiveAndEnabled()) {
        log().warn("Audio source \"{}\" is not played: its object is inactive or the source disabled",
                   name());
        return;
    }
    // Set before startSource(), which sounds the voice only for a playing source and from this
    // position.
    state = State::Playing;
    position = 0.0;
    system->startSource(*this);
}

void AudioSource::stop() {
    // A paused source that lost its voice goes past this test, so it still ends up stopped.
    if (state == State::Stopped && voice < 0) {
        position = 0.0;
        return;
    }
    state = State::Stopped;
    position = 0.0;
    if (system) system->stopSource(*this);
}

void AudioSource::pause() {
    if (state != State::Playing) return;
    state = State::Paused;
    if (system) system->pauseSource(*this);
}

void AudioSource::unPause() {
    if (state != State::Paused) return;
    state = State::Playing;
    if (system) system->resumeSource(*this);
}

void AudioSource::setTime(float seconds) {
    // Without a clip the length is 0, so the position becomes 0.
    const double length = source ? source->length() : 0.0;
    position = std::clamp(static_cast<double>(seconds), 0.0, length);
    if (system) system->seekSource(*this);
}

}  // namespace engine

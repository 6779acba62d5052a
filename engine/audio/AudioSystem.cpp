// Source positions, the global pause and the voice pool. A playing source without a voice is
// still playing (its position runs); it gets a voice back as soon as one is free, or takes one
// from a source of a strictly lower priority.
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Time.h"

namespace engine {

// A source changes its own state and then calls in here; acquireVoice() finds it a voice and
// syncVoice() makes the backend match the state. Ownership is kept on both sides, voiceOwners[v]
// pointing to the source and source.voice holding v, and bindVoice() and releaseVoice() change the
// two together. Once per frame beforeUpdate() has advance() move the positions and end finished
// clips. When sourcesWaiting is set, advance() then tries to find voices for playing sources that
// have none.
AudioSystem::AudioSystem(Scene& scene) : AudioSystem(scene, std::make_unique<SilentAudioBackend>()) {}

AudioSystem::AudioSystem(Scene&, std::unique_ptr<AudioBackend> backend)
    : output(backend ? std::move(backend) : std::make_unique<SilentAudioBackend>()) {
    voiceOwners.assign(static_cast<size_t>(output->voiceCount()), nullptr);
    output->setMasterGain(master);
}

AudioSystem::~AudioSystem() {
    // Clearing the pointer keeps a source that outlives the system from calling into it.
    for (AudioSource* source : sources) {
        releaseVoice(*source);
        source->system = nullptr;
    }
}

void AudioSystem::setBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend) backend = std::make_unique<SilentAudioBackend>();
    // Voice numbers belong to the old output, so they are given back before it is replaced; the
    // new one may have fewer voices.
    for (AudioSource* source : sources)
        releaseVoice(*source);
    output = std::move(backend);
    voiceOwners.assign(static_cast<size_t>(output->voiceCount()), nullptr);
    output->setMasterGain(master);
    // Only playing sources look for a voice now and go on from their current position. A paused
    // one asks again in resumeSource().
    for (AudioSource* source : sources)
        if (source->state == AudioSource::State::Playing) sourcesWaiting = true;
    giveVoicesToWaitingSources();
}

void AudioSystem::setPaused(bool value) {
    if (globalPause == value) return;
    globalPause = value;
    // Without a restart, sounding voices are held in place and later resumed. The sources stay in
    // the Playing state, and advance() leaves their positions alone meanwhile.
    for (AudioSource* source : sources)
        syncVoice(*source, false);
}

void AudioSystem::setMasterVolume(float volume) {
    master = std::clamp(volume, 0.0f, 1.0f);
    output->setMasterGain(master);
}

int AudioSystem::voicesInUse() const {
    return static_cast<int>(std::count_if(voiceOwners.begin(), voiceOwners.end(), [](auto* o) { return o; }));
}

void AudioSystem::attach(AudioSource& source) {
    sources.push_back(&source);
}

void AudioSystem::detach(AudioSource& source) {
    // Must come before the erase, or voiceOwners would keep pointing to a source that is going
    // away.
    releaseVoice(source);
    std::erase(sources, &source);
}

void AudioSystem::beforeUpdate() {
    advance(Time::unscaledDeltaTime());
}

void AudioSystem::advance(double seconds) {
    if (!globalPause) {
        for (AudioSource* source : sources) {
            if (source->state != AudioSource::State::Playing) continue;
            const double length = source->source ? source->source->length() : 0.0;
            // A negative rate counts as 0: the position stands still and never runs backwards.
            source->position += seconds * std::max(0.0f, source->rate);
            if (source->position < length) continue;
            if (source->looping && length > 0.0) {
                // The remainder keeps the overshoot and copes with steps longer than the clip: 5.5
                // s into a 2 s loop becomes 1.5 s. The length test above keeps fmod from dividing
                // by 0.
                source->position = std::fmod(source->position, length);
            } else {
                source->state = AudioSource::State::Stopped;
                source->position = 0.0;
                stopSource(*source);
            }
        }
    }
    // Runs after the loop so that voices freed by clips ending in this step are handed on at once.
    // During a global pause a source can still get a voice, which stays idle until the pause ends.
    if (sourcesWaiting) giveVoicesToWaitingSources();
}

void AudioSystem::startSource(AudioSource& source) {
    source.playSerial = ++playCounter;
    // A fresh play() may also take the voice of a playing source of equal priority. A source that
    // already has a voice keeps it and is restarted on it.
    if (source.voice < 0 && !acquireVoice(source, false)) {
        sourcesWaiting = true;
        return;
    }
    syncVoice(source, true);
}

void AudioSystem::stopSource(AudioSource& source) {
    releaseVoice(source);
}

void AudioSystem::pauseSource(AudioSource& source) {
    syncVoice(source, false);
}

void AudioSystem::resumeSource(AudioSource& source) {
    // The voice may have been taken during the pause. A new one is idle, so syncVoice() plays it
    // from the stored position instead of resuming it.
    if (source.voice < 0 && !acquireVoice(source, false)) {
        sourcesWaiting = true;
        return;
    }
    syncVoice(source, false);
}

void AudioSystem::seekSource(AudioSource& source) {
    // For a paused source the restart turns the held voice idle, so unPause() later starts it at
    // the new position.
    syncVoice(source, true);
}

void AudioSystem::pushSettings(AudioSource& source) {
    // Nothing is lost without a voice: bindVoice() pushes the settings when the source gets one.
    if (source.voice < 0) return;
    output->setVoiceGain(source.voice, source.gain);
    output->setVoicePitch(source.voice, source.rate);
    output->setVoiceLooping(source.voice, source.looping);
}

void AudioSystem::clipChanged(AudioSource& source) {
    releaseVoice(source);
}

// Lower ranks matter more: a source of rank 100 can take the voice of a playing one of rank 128
// either way, but at 128 against 128 it succeeds only when strictlyBetter is false. Waiting
// sources pass true; otherwise equals would take the voice from each other again and again.
bool AudioSystem::acquireVoice(AudioSource& source, bool strictlyBetter) {
    for (size_t v = 0; v < voiceOwners.size(); ++v) {
        if (!voiceOwners[v]) {
            bindVoice(source, static_cast<int>(v));
            return true;
        }
    }
    // No free voice: a paused source gives its voice up first, then the least important
    // playing one, the oldest among equals.
    AudioSource* victim = nullptr;
    for (AudioSource* owner : voiceOwners) {
        if (!victim) {
            victim = owner;
            continue;
        }
        const bool ownerPaused = owner->state != AudioSource::State::Playing;
        const bool victimPaused = victim->state != AudioSource::State::Playing;
        if (ownerPaused != victimPaused) {
            if (ownerPaused) victim = owner;
            continue;
        }
        if (owner->rank > victim->rank ||
            (owner->rank == victim->rank && owner->playSerial < victim->playSerial))
            victim = owner;
    }
    // Null only when the output has no voices at all.
    if (!victim) return false;
    const bool victimPlaying = victim->state == AudioSource::State::Playing;
    if (victimPlaying) {
        const bool worse = victim->rank > source.rank;
        const bool equal = victim->rank == source.rank;
        if (!worse && (strictlyBetter || !equal)) return false;
    }
    // Saved first because releaseVoice() resets it to -1.
    const int voice = victim->voice;
    releaseVoice(*victim);
    // A playing victim runs on silently and has to be queued for another voice; a paused one asks
    // for itself when it resumes.
    if (victimPlaying) sourcesWaiting = true;
    bindVoice(source, voice);
    return true;
}

void AudioSystem::bindVoice(AudioSource& source, int voice) {
    voiceOwners[static_cast<size_t>(voice)] = &source;
    source.voice = voice;
    // Idle makes the next syncVoice() start the clip from the source's position. The voice number
    // is set before pushSettings(), which does nothing without one.
    source.voiceState = AudioSource::VoiceState::Idle;
    output->setVoiceClip(voice, source.source);
    pushSettings(source);
}

void AudioSystem::releaseVoice(AudioSource& source) {
    if (source.voice < 0) return;
    output->stopVoice(source.voice);
    output->setVoiceClip(source.voice, nullptr);
    voiceOwners[static_cast<size_t>(source.voice)] = nullptr;
    source.voice = -1;
    source.voiceState = AudioSource::VoiceState::Idle;
}

// The one place that starts, resumes or pauses voices. When the source should sound, an idle voice
// plays from the stored position, a held one resumes and a running one is left alone. When it
// should not, a running voice is held and an idle one stays idle.
void AudioSystem::syncVoice(AudioSource& source, bool restart) {
    if (source.voice < 0) return;
    using VoiceState = AudioSource::VoiceState;
    if (restart && source.voiceState != VoiceState::Idle) {
        output->stopVoice(source.voice);
        source.voiceState = VoiceState::Idle;
    }
    const bool sounding = source.state == AudioSource::State::Playing && !globalPause;
    if (sounding) {
        if (source.voiceState == VoiceState::Held) output->resumeVoice(source.voice);
        if (source.voiceState == VoiceState::Idle)
            output->playVoice(source.voice, static_cast<float>(source.position));
        source.voiceState = VoiceState::Running;
    } else if (source.voiceState == VoiceState::Running) {
        output->pauseVoice(source.voice);
        source.voiceState = VoiceState::Held;
    }
}

void AudioSystem::giveVoicesToWaitingSources() {
    // Cleared before the loop because acquireVoice() sets it again when it displaces a playing
    // source. A displaced source further on in the list gets its try in this same pass; one
    // already passed waits for the next.
    sourcesWaiting = false;
    bool stillWaiting = false;
    for (size_t i = 0; i < sources.size(); ++i) {
        AudioSource& source = *sources[i];
        if (source.state != AudioSource::State::Playing || source.voice >= 0) continue;
        if (acquireVoice(source, true)) {
            syncVoice(source, true);
        } else {
            stillWaiting = true;
        }
    }
    // Keeps a flag raised during the loop as well as the sources that found no voice.
    sourcesWaiting = sourcesWaiting || stillWaiting;
}

}  // namespace engine

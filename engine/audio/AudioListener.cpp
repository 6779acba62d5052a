// The listener calls forward to the current scene's audio system, made on first use.
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {
// The setters come through here, which adds an audio system to the running scene if it has none;
// without a scene they log a warning and change nothing. The getters only look for a system, so
// asking never creates one. When there is none, pause() answers false and volume() answers 1.
AudioSystem* currentSystem() {
    Scene* scene = Scene::current();
    if (!scene) {
        log().warn("Audio listener used with no scene running");
        return nullptr;
    }
    return &scene->getOrAddSystem<AudioSystem>();
}
}  // namespace

bool AudioListener::pause() {
    Scene* scene = Scene::current();
    AudioSystem* system = scene ? scene->system<AudioSystem>() : nullptr;
    return system && system->paused();
}

void AudioListener::setPause(bool paused) {
    if (AudioSystem* system = currentSystem()) system->setPaused(paused);
}

float AudioListener::volume() {
    Scene* scene = Scene::current();
    AudioSystem* system = scene ? scene->system<AudioSystem>() : nullptr;
    return system ? system->masterVolume() : 1.0f;
}

void AudioListener::setVolume(float volume) {
    if (AudioSystem* system = currentSystem()) system->setMasterVolume(volume);
}

}  // namespace engine

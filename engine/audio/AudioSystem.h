// The scene's sound service: it owns the output backend, runs every source's position in real
// time (sound keeps playing while the game time is frozen; the global pause stops it), and lends
// the output's fixed pool of voices to the playing sources by priority.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/SceneSystem.h"

namespace engine {

class AudioSource;
class Scene;

class AudioSystem final : public SceneSystem {
public:
    // Silent until the frontend gives it a device with setBackend().
    explicit AudioSystem(Scene& scene);
    AudioSystem(Scene& scene, std::unique_ptr<AudioBackend> backend);
    ~AudioSystem() override;

    // Swaps the output; sources that are playing go on at their positions on the new one.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() const { return *output; }

    bool paused() const { return globalPause; }
    void setPaused(bool paused);
    float masterVolume() const { return master; }
    void setMasterVolume(float volume);

    size_t sourceCount() const { return sources.size(); }
    int voicesInUse() const;

    void beforeUpdate() override;

private:
    friend class AudioSource;

    void attach(AudioSource& source);
    void detach(AudioSource& source);
    void startSource(AudioSource& source);  // from its position
    void stopSource(AudioSource& source);
    void pauseSource(AudioSource& source);
    void resumeSource(AudioSource& source);
    void seekSource(AudioSource& source);
    void pushSettings(AudioSource& source);
    void clipChanged(AudioSource& source);

    void advance(double seconds);
    bool acquireVoice(AudioSource& source, bool strictlyBetter);
    void bindVoice(AudioSource& source, int voice);
    void releaseVoice(AudioSource& source);
    void syncVoice(AudioSource& source, bool restart);
    void giveVoicesToWaitingSources();

    std::unique_ptr<AudioBackend> output;
    std::vector<AudioSource*> sources;
    std::vector<AudioSource*> voiceOwners;  // per voice, or null
    uint64_t playCounter = 0;
    float master = 1.0f;
    bool globalPause = false;
    bool sourcesWaiting = false;  // some playing source has no voice
};

}  // namespace engine

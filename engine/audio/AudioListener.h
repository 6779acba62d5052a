// The whole audio output of the running scene: a global pause and a master volume, as static
// calls so that any component can reach them. They act on the AudioSystem of Scene::current().
#pragma once

namespace engine {

class AudioListener {
public:
    AudioListener() = delete;

    static bool pause();
    static void setPause(bool paused);  // every playing source falls silent and holds its place
    static float volume();
    static void setVolume(float volume);  // master volume, 0 to 1
};

}  // namespace engine

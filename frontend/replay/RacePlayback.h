// Plays a recording back: its clock drives the scene, its raw touches and keys reach the engine's
// input step of the frame that took them (the backends' own input is shut out meanwhile), and
// before each frame the app's pause, focus, screen size and dialog answers come as they came.
#pragma once

#include <cstddef>
#include <functional>

#include "frontend/replay/Recording.h"
#include "frontend/replay/ReplayClocks.h"

namespace engine {
class DesktopNativeServices;
class Scene;
}  // namespace engine

namespace frontend {

class RacePlayback {
public:
    explicit RacePlayback(const Recording& recording);
    ~RacePlayback();
    RacePlayback(const RacePlayback&) = delete;
    RacePlayback& operator=(const RacePlayback&) = delete;

    const engine::Clock& clock() const { return playbackClock; }
    // Writes the recorded saved progress into the fresh store (before the scene is built).
    void restoreProgress(engine::KeyValueStore& store) const;
    // Gives what came before the next frame; call right before each scene frame. `dialogAnswered`
    // runs after each dialog answer, as the window's dialog layer updates itself at once when a
    // person answers.
    void beforeFrame(engine::Scene& scene, engine::DesktopNativeServices& services,
                     const std::function<void()>& dialogAnswered = {});
    bool finished(int framesRun) const { return framesRun >= recording.frames(); }

private:
    const Recording& recording;
    PlaybackClock playbackClock;
    size_t nextInput = 0;
    size_t nextAppEvent = 0;
};

}  // namespace frontend

/*
 * Feeds a recording back into a run with two cursors that only move forward: one over raw inputs,
 * moved by the engine's input step, and one over app events, moved by beforeFrame. The recording
 * is held by reference and must outlive this object. The input callback captures this, so the
 * destructor clears it.
 */
#include "frontend/replay/RacePlayback.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/DesktopNativeServices.h"
#include "engine/storage/KeyValueStore.h"

namespace frontend {

RacePlayback::RacePlayback(const Recording& recorded) : recording(recorded), playbackClock(recorded.clock) {
    engine::Input::feedScreenSize(recording.screenWidth, recording.screenHeight);
    engine::Input::setPlaybackSource([this](int step) {
        // With inputs at frames 3, 3 and 5, step 3 feeds the first two in recorded order and step
        // 5 feeds the third.
        while (nextInput < recording.inputs.size() && recording.inputs[nextInput].frame <= step)
            engine::Input::feed(recording.inputs[nextInput++].event);
    });
}

RacePlayback::~RacePlayback() {
    engine::Input::setPlaybackSource({});
}

void RacePlayback::restoreProgress(engine::KeyValueStore& store) const {
    // A key the recording lacks would otherwise survive and change the run.
    store.deleteAll();
    for (const auto& [key, value] : recording.progress) {
        if (const auto* i = std::get_if<int32_t>(&value))
            store.setInt(key, *i);
        else if (const auto* f = std::get_if<float>(&value))
            store.setFloat(key, *f);
        else
            store.setString(key, std::get<std::string>(value));
    }
}

void RacePlayback::beforeFrame(engine::Scene& scene, engine::DesktopNativeServices& services,
                               const std::function<void()>& dialogAnswered) {
    // The coming frame is not counted yet, hence the + 1; RaceRecorder::appEvent stamps events by
    // the same rule.
    const int frame = engine::Time::frameCount() + 1;
    while (nextAppEvent < recording.appEvents.size() && recording.appEvents[nextAppEvent].frame <= frame) {
        const AppEvent& e = recording.appEvents[nextAppEvent++];
        switch (e.kind) {
            case AppEvent::Kind::Pause:
                scene.sendApplicationPause(e.a != 0);
                break;
            case AppEvent::Kind::Focus:
                scene.sendApplicationFocus(e.a != 0);
                break;
            case AppEvent::Kind::Screen:
                engine::Input::feedScreenSize(e.a, e.b);
                break;
            case AppEvent::Kind::Dialog:
                if (!services.answerAt(static_cast<size_t>(e.a), static_cast<engine::DialogButton>(e.b)))
                    engine::log().warn("Replay: frame {} answers a dialog that is not open", frame);
                else if (dialogAnswered)
                    dialogAnswered();
                break;
        }
    }
}

}  // namespace frontend

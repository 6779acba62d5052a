/*
 * Gathers a run into one Recording and, for the way back, loads a recording and checks that it
 * fits this program and its data. Construction fills the header and hooks raw input; dialog
 * answers, app events and race lines are then appended as they come. Both hooks capture this, so
 * they are cleared before the recorder goes.
 */
#include "frontend/replay/RaceRecorder.h"

#include <utility>
#include <variant>

#include "engine/app/AppPaths.h"
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/DesktopNativeServices.h"
#include "engine/storage/KeyValueStore.h"
#include "frontend/replay/DataDigest.h"

namespace frontend {
namespace {

std::string sceneName(const std::filesystem::path& sceneFile) {
    std::error_code ec;
    // Both paths are made canonical so that links and dot segments do not hide a scene inside the
    // resource folder. With resources in /app/res, /app/res/scenes/a becomes scenes/a, while
    // /tmp/a yields a path that begins with ".." and is kept in full.
    const auto resources = std::filesystem::weakly_canonical(engine::AppPaths::resourceDir(), ec);
    const auto scene = std::filesystem::weakly_canonical(sceneFile, ec);
    const auto relative = scene.lexically_relative(resources);
    if (!relative.empty() && *relative.begin() != "..") return relative.generic_string();
    return scene.string();
}

}  // namespace

// recordingClock is built from made.clock, so made must stay declared before it.
RaceRecorder::RaceRecorder(const engine::Clock& source, uint64_t seed, const std::filesystem::path& sceneFile,
                           const RunSetup& setup)
    : recordingClock(source, made.clock) {
    made.version = engine::Application::version();
    made.dataDigest = dataDigest(engine::AppPaths::resourceDir(), sceneFile);
    made.seed = seed;
    made.sceneFile = sceneName(sceneFile);
    made.setup = setup;
    made.screenWidth = engine::Input::screenWidth();
    made.screenHeight = engine::Input::screenHeight();
    engine::Input::setRawListener([this](const engine::RawInput& event, int step) {
        made.inputs.push_back({step, event});
    });
}

RaceRecorder::~RaceRecorder() {
    engine::Input::setRawListener({});
    stopListening();
}

void RaceRecorder::stopListening() {
    // The pointer is null before listen() and after the first stop, so the destructor can call
    // this again after RecorderListening did.
    if (services) services->answeredByHand = {};
    services = nullptr;
}

void RaceRecorder::keepProgress(const engine::KeyValueStore& store) {
    made.progress = store.entries();
}

void RaceRecorder::listen(engine::DesktopNativeServices& dialogs) {
    services = &dialogs;
    dialogs.answeredByHand = [this](size_t index, engine::DialogButton button) {
        appEvent(AppEvent::Kind::Dialog, static_cast<int>(index), static_cast<int>(button));
    };
}

void RaceRecorder::screenSize(int width, int height) {
    // Until a frame or app event is kept, a new size replaces the header's starting size instead
    // of becoming an event.
    if (made.frames() == 0 && made.appEvents.empty()) {
        made.screenWidth = width;
        made.screenHeight = height;
        return;
    }
    appEvent(AppEvent::Kind::Screen, width, height);
}

void RaceRecorder::appEvent(AppEvent::Kind kind, int a, int b) {
    // An event between frames belongs to the next one: with frameCount() at 41 it is stamped 42.
    made.appEvents.push_back({engine::Time::frameCount() + 1, kind, a, b});
}

std::filesystem::path recordedSceneFile(const Recording& recording) {
    const std::filesystem::path scene(recording.sceneFile);
    // The reverse of sceneName: a relative name is looked up in the current resource folder, which
    // may lie elsewhere than when recording.
    return scene.is_absolute() ? scene : engine::AppPaths::resourceDir() / scene;
}

std::string replayRefusal(const Recording& recording) {
    if (recording.version != engine::Application::version())
        return "it was recorded on version " + recording.version + ", this is version " +
               engine::Application::version();
    // Hashing reads the whole resource folder, so it comes after the cheap version check.
    const std::string here = dataDigest(engine::AppPaths::resourceDir(), recordedSceneFile(recording));
    if (recording.dataDigest != here)
        return "it was recorded on other data (digest " + recording.dataDigest + ", this build's data is " +
               here + ")";
    return {};
}

std::optional<Recording> loadReplay(const std::filesystem::path& file) {
    auto loaded = Recording::load(file);
    if (const auto* why = std::get_if<std::string>(&loaded)) {
        engine::log().error("Cannot replay {}: {}", file.string(), *why);
        return std::nullopt;
    }
    Recording recording = std::move(std::get<Recording>(loaded));
    if (const std::string refused = replayRefusal(recording); !refused.empty()) {
        engine::log().error("Cannot replay {}: {}", file.string(), refused);
        return std::nullopt;
    }
    return recording;
}

}  // namespace frontend

// The main camera is placed behind the racers' start until the first race places it; the follow
// rules run in physics steps, so the window draws it at an interpolated pose (frontend/RenderPoses).
#include "content/CameraBuilder.h"

#include "content/CameraSettings.h"
#include "engine/app/AppPaths.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "game/camera/CameraFollow.h"
#include "game/core/CoreConfig.h"

namespace content {

engine::RenderSettings CameraBuilder::lookFor(GameDaytime daytime, float farPlane) {
    engine::RenderSettings look = engine::RenderSettings::forDaytime(daytime == GameDaytime::Night);
    look.fog = true;
    look.fogStart = farPlane * fogStartShare;
    look.fogEnd = farPlane * fogEndShare;
    return look;
}

std::optional<std::string> CameraBuilder::build(engine::Scene& scene, const CoreConfig& config,
                                                CameraRig* rig) {
    return build(scene, config, engine::AppPaths::resource("camera.json"), rig);
}

std::optional<std::string> CameraBuilder::build(engine::Scene& scene, const CoreConfig& config,
                                                const std::filesystem::path& cameraFile, CameraRig* rig) {
    auto settings = CameraSettings::loadFile(cameraFile);
    if (!settings.ok()) return settings.error;

    engine::GameObject& cameraObject = scene.createObject("Main Camera");
    cameraObject.setTag("MainCamera");
    auto& camera = cameraObject.addComponent<engine::Camera>();
    auto& follow = cameraObject.addComponent<CameraFollow>();
    settings.settings->applyTo(follow);
    camera.fieldOfView = follow.fovDefault;
    // A phone held upright sees the five lanes as a square window would: the view widens upward
    // and downward rather than losing the outer lanes at the sides.
    camera.narrowestAspect = narrowestAspect;
    camera.farClipPlane = follow.farClipPlaneRace;
    // Where the first race will put it: behind the start line, looking down the road.
    cameraObject.transform().setPosition({0.0f, follow.heightToPlayerDefault, -follow.distToPlayerIni});
    cameraObject.transform().setEulerAngles({follow.rotationDefault, 0.0f, 0.0f});

    engine::RenderSettings::current() = lookFor(config.gameDaytime, follow.farClipPlaneRace);
    const engine::RenderSettings& look = engine::RenderSettings::current();
    engine::GameObject& sunObject = scene.createObject("Sun");
    auto& sun = sunObject.addComponent<engine::Light>();
    sun.color = look.sunColor;
    sun.intensity = look.sunIntensity;
    sunObject.transform().lookAt(look.sunDirection);

    if (rig) *rig = {&camera, &follow, &sun};
    return std::nullopt;
}

}  // namespace content

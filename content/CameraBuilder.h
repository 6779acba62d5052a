// The race's view: the main camera with the race camera's follow rules and the values of
// data/camera.json, the sun (or moon) light, and the day or night look with fog that hides where
// the road ends before the camera's far plane cuts it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/Engine.h"
#include "engine/render/RenderSettings.h"
#include "game/types/GameVariant.h"

class CameraFollow;
class CoreConfig;

namespace engine {
class Camera;
class Light;
}  // namespace engine

namespace content {

struct CameraRig {
    engine::Camera* camera = nullptr;  // on the object tagged "MainCamera"
    CameraFollow* follow = nullptr;
    engine::Light* sun = nullptr;
};

class CameraBuilder {
public:
    CameraBuilder() = delete;

    // Builds the camera and the light into `scene` and sets RenderSettings::current() for the
    // build's daytime. A camera file the race camera cannot work with is refused with its one
    // message, and nothing is built.
    static std::optional<std::string> build(engine::Scene& scene, const CoreConfig& config,
                                            CameraRig* rig = nullptr);
    static std::optional<std::string> build(engine::Scene& scene, const CoreConfig& config,
                                            const std::filesystem::path& cameraFile, CameraRig* rig);

    // The day or night look for a camera that sees `farPlane` world units ahead: the fog closes
    // in before the far plane, so the road's end melts into the sky instead of being cut off.
    static engine::RenderSettings lookFor(GameDaytime daytime, float farPlane);

    // The narrowest aspect the race view is framed for (see engine::Camera::narrowestAspect).
    static constexpr float narrowestAspect = 1.3f;
    // Fog bounds as fractions of the far plane.
    static constexpr float fogStartShare = 0.3f;
    static constexpr float fogEndShare = 0.9f;
};

}  // namespace content

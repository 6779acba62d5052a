// A view of the scene: vertical field of view, clip planes, the viewport as a fraction of the
// screen, what is cleared first and the order among cameras (lower depth draws first). The
// view looks along the object's forward (+Z) in a left-handed frame.
#pragma once

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <span>

#include "engine/core/Component.h"
#include "engine/render/RenderTexture.h"

namespace engine {

struct ViewportRect {
    float x = 0.0f, y = 0.0f;  // lower-left corner, fractions of the screen
    float width = 1.0f, height = 1.0f;
};

enum class CameraClearFlags { Sky, SolidColor, DepthOnly, Nothing };

class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // degrees, vertical
    // The narrowest aspect (width / height) the view is framed for; on a narrower screen (a phone
    // held upright) the vertical field of view widens so the sides stay in view as they are at this
    // aspect. 0: the vertical field of view is kept whatever the screen.
    float narrowestAspect = 0.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    ViewportRect rect;
    CameraClearFlags clearFlags = CameraClearFlags::Sky;
    glm::vec4 backgroundColor{0.2f, 0.3f, 0.5f, 1.0f};  // for SolidColor
    float depth = 0.0f;
    uint32_t cullingMask = 0xFFFFFFFFu;  // bit n set: objects on layer n are drawn
    // Set: the camera draws into this texture (its rect a fraction of it) instead of the screen,
    // before the screen's cameras, and is never the main camera.
    std::shared_ptr<RenderTexture> targetTexture;
    // A camera drawing into a texture redraws it every this many frames and keeps the picture in
    // between: a small preview need not cost a whole scene each frame.
    int targetEveryFrames = 1;

    float aspect(int screenWidth, int screenHeight) const;
    glm::mat4 projectionMatrix(float aspectRatio) const;
    // The vertical field of view, degrees, drawn at `aspectRatio` (see narrowestAspect).
    float verticalFieldOfView(float aspectRatio) const;
    glm::mat4 worldToCameraMatrix() const;
    // Pixels of the screen this camera draws into: x, y, width, height.
    glm::ivec4 pixelRect(int screenWidth, int screenHeight) const;
    // A world point in screen pixels (Y up from the bottom) and its distance in front (z).
    glm::vec3 worldToScreenPoint(const glm::vec3& world, int screenWidth, int screenHeight) const;

    // The enabled camera tagged "MainCamera", else the first enabled one; null when none.
    static Camera* main();
    static std::span<Camera* const> all();

    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine

/*
 * Turns a camera's settings into the matrices and pixel rectangle used for drawing.
 * worldToScreenPoint() chains them: the pixel rectangle gives the aspect, the aspect gives the
 * projection, and the result is mapped back into that rectangle. Enabling and disabling keep the
 * registry current, and main() and all() read from it.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ComponentRegistry.h"

namespace engine {

float Camera::aspect(int screenWidth, int screenHeight) const {
    const glm::ivec4 px = pixelRect(screenWidth, screenHeight);
    return px.w > 0 ? static_cast<float>(px.z) / static_cast<float>(px.w) : 1.0f;
}

glm::mat4 Camera::projectionMatrix(float aspectRatio) const {
    const float nearPlane = std::max(nearClipPlane, 1e-3f);
    // Keeping far beyond near, and near above zero, avoids a division by zero in the projection.
    const float farPlane = std::max(farClipPlane, nearPlane + 1e-3f);
    const float fov = std::clamp(verticalFieldOfView(aspectRatio), 1.0f, 179.0f);
    return glm::perspectiveLH_NO(glm::radians(fov), std::max(aspectRatio, 1e-3f), nearPlane, farPlane);
}

float Camera::verticalFieldOfView(float aspectRatio) const {
    if (narrowestAspect <= 0.0f || aspectRatio >= narrowestAspect || aspectRatio <= 0.0f) return fieldOfView;
    // Keep the horizontal half-angle of the narrowest aspect: tan(h/2) = aspect * tan(v/2).
    const float halfTan = std::tan(glm::radians(fieldOfView) * 0.5f) * narrowestAspect / aspectRatio;
    // For example, 60 degrees framed for aspect 1.5 and drawn at 0.75 doubles the half-angle's
    // tangent from 0.577 to 1.155, giving about 98 degrees.
    return glm::degrees(2.0f * std::atan(halfTan));
}

// Built from position and rotation alone, so the object's scale does not distort the view.
glm::mat4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    const glm::mat4 pose = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::inverse(pose);
}

glm::ivec4 Camera::pixelRect(int screenWidth, int screenHeight) const {
    const float w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
    const float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
    const float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f);
    const float y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
    // Edges are rounded, not sizes, so neighbouring viewports share an edge without gap or
    // overlap. Halves of a 101-pixel screen cover 0 to 51 and 51 to 101.
    const int px = static_cast<int>(std::lround(x0 * w)), py = static_cast<int>(std::lround(y0 * h));
    return {px, py, static_cast<int>(std::lround(x1 * w)) - px, static_cast<int>(std::lround(y1 * h)) - py};
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& world, int screenWidth, int screenHeight) const {
    const glm::ivec4 px = pixelRect(screenWidth, screenHeight);
    const glm::vec4 view = worldToCameraMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = projectionMatrix(aspect(screenWidth, screenHeight)) * view;
    // A point level with the camera has no projection. One behind it still gets pixel values, so
    // callers must check that z is positive.
    if (std::abs(clip.w) < 1e-6f) return {0.0f, 0.0f, view.z};
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {static_cast<float>(px.x) + (ndc.x * 0.5f + 0.5f) * static_cast<float>(px.z),
            static_cast<float>(px.y) + (ndc.y * 0.5f + 0.5f) * static_cast<float>(px.w), view.z};
}

Camera* Camera::main() {
    auto cameras = all();
    for (Camera* c : cameras)
        if (!c->targetTexture && c->gameObject().compareTag("MainCamera")) return c;
    for (Camera* c : cameras)
        if (!c->targetTexture) return c;
    return nullptr;
}

std::span<Camera* const> Camera::all() {
    return ComponentRegistry<Camera>::all();
}

void Camera::onEnable() {
    ComponentRegistry<Camera>::add(this);
}

void Camera::onDisable() {
    ComponentRegistry<Camera>::remove(this);
}

}  // namespace engine

// The look of the world: sky gradient, distance fog that hides where the road ends, ambient
// light from sky and ground, and the default sun. Presets for the day and the night builds.
#pragma once

#include <glm/vec3.hpp>

namespace engine {

struct RenderSettings {
    glm::vec3 skyTopColor{0.25f, 0.5f, 0.9f};
    glm::vec3 skyHorizonColor{0.72f, 0.84f, 0.95f};
    bool fog = true;
    glm::vec3 fogColor{0.72f, 0.84f, 0.95f};            // the horizon colour, so the road melts into the sky
    float fogStart = 50.0f;                             // world units from the camera
    float fogEnd = 190.0f;                              // keep it inside the camera's far plane
    glm::vec3 ambientSkyColor{0.42f, 0.46f, 0.55f};     // light on faces pointing up
    glm::vec3 ambientGroundColor{0.28f, 0.26f, 0.22f};  // light on faces pointing down
    glm::vec3 sunDirection{-0.35f, -0.8f, 0.45f};       // the way the light travels
    glm::vec3 sunColor{1.0f, 0.95f, 0.85f};
    float sunIntensity = 1.0f;
    bool sunDisc = true;  // draw the sun (or moon) in the sky
    bool isNight = false;

    static RenderSettings day();
    static RenderSettings night();
    static RenderSettings forDaytime(bool nightTime) { return nightTime ? night() : day(); }

    // The settings the renderer uses now (the day preset until someone sets them).
    static RenderSettings& current();
};

}  // namespace engine

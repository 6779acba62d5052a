/*
 * Builds the day and night looks as separate values, and holds one mutable settings object that
 * all callers of current() share.
 */
#include "engine/render/RenderSettings.h"

namespace engine {

RenderSettings RenderSettings::day() {
    return RenderSettings{};
}

RenderSettings RenderSettings::night() {
    RenderSettings s;
    s.skyTopColor = {0.01f, 0.015f, 0.05f};
    s.skyHorizonColor = {0.07f, 0.08f, 0.16f};
    // Must follow the horizon assignment: any earlier and it would copy the day colour.
    s.fogColor = s.skyHorizonColor;
    s.fogStart = 35.0f;
    s.fogEnd = 180.0f;
    s.ambientSkyColor = {0.16f, 0.18f, 0.3f};
    s.ambientGroundColor = {0.08f, 0.07f, 0.09f};
    s.sunDirection = {0.3f, -0.7f, 0.6f};
    s.sunColor = {0.55f, 0.62f, 0.85f};  // moonlight
    s.sunIntensity = 0.6f;
    s.isNight = true;
    return s;
}

RenderSettings& RenderSettings::current() {
    static RenderSettings settings;
    return settings;
}

}  // namespace engine

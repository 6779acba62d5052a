// The particle effects of the race as named scene templates ("fx.explosion", "fx.turboBack", ...):
// procedural emitters of sparks, flames, smoke and wind, the shot projectile with its glow, the
// crack a fall leaves on the road, and the speed lines that run in front of the camera in turbo.
#pragma once

#include "content/TrafficSettings.h"
#include "engine/Engine.h"

namespace content {

class EffectTemplates {
public:
    EffectTemplates() = delete;

    // The physics layers must be named first (the shot template sits on "Shot").
    static void defineAll(engine::Scene& scene, const TrafficSettings& traffic);
    // The speed lines: a child of `camera`, switched off; the particle manager runs them in turbo.
    static engine::GameObject& buildTurboCamRays(engine::Scene& scene, engine::Transform& camera);
};

}  // namespace content

// What marks the racing player among the traffic at a glance, day and night, on the road and in
// the air: a glowing magenta halo on the ground under the racer, two light trails streaming
// from its tail and a small chevron floating above it. Traffic never carries it, and its colour
// is none that the traffic, the items or the slipstream markers use.
#pragma once

#include <glm/vec3.hpp>

#include "engine/Engine.h"

namespace content {

inline constexpr const char* playerCueName = "PlayerCue";
inline constexpr glm::vec3 playerCueColor{1.0f, 0.2f, 0.75f};

// Hangs the cue (a child named playerCueName) under a racer, sized from the racer's box.
void addPlayerCue(engine::Scene& scene, engine::GameObject& racer);

}  // namespace content

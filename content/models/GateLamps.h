// The checkpoint gate's lamps: a running light of bulbs along the beam and a blinking beacon on
// top of each post, so the gate catches the eye from far down the road (and at night).
#pragma once

#include "engine/Engine.h"

namespace content {

// Hangs the lamps under `gate` (the gate's root, the gate model's beam 7 units up, posts at x ±10.2).
void addGateLamps(engine::Scene& scene, engine::GameObject& gate);

}  // namespace content

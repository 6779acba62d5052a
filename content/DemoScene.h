// A small scene for the window checks and the frame-time benchmark: a racer in the middle lane
// with the race camera behind it, a dozen road blocks, scenery, traffic in several lanes,
// coins, a turbo item, a ramp, a checkpoint gate and a HUD overlay. The race scene replaces it.
#pragma once

#include "engine/core/Scene.h"

namespace content {

void buildDemoScene(engine::Scene& scene, bool night);

}  // namespace content

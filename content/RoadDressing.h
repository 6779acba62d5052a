// The scenery beside a road block of each theme: buildings, park trees and lamp posts in the
// city; hedgerow trees, fences, hay bales and barns in the countryside; palms, beach huts, rocks
// and boats on the sea side of the coast with dunes and palms on the land side.
#pragma once

#include "content/models/RoadModels.h"
#include "engine/Engine.h"

namespace content {

// Props under `block`, placed the same way for every copy with the same index (no game draws).
void dressRoadBlock(engine::Scene& scene, engine::GameObject& block, RoadLook look, int copyIndex);

}  // namespace content

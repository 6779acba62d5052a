// Things on the road: the coin (a gold disc standing up, to be spun), the turbo item (a
// glowing blue bottle with an orange arrow), the ramp (a striped wedge rising toward +Z) and
// the checkpoint gate (two pillars and a chequered banner across all five lanes).
#pragma once

#include <memory>

#include "engine/render/Mesh.h"

namespace content {

std::shared_ptr<engine::Mesh> coinMesh();
std::shared_ptr<engine::Mesh> turboMesh();
std::shared_ptr<engine::Mesh> rampMesh();  // 3.2 wide, 1.4 high, 7 long; z from -3.5 to 3.5
std::shared_ptr<engine::Mesh> checkpointGateMesh();

}  // namespace content

// A random surface look for a track block, drawn each time the block is laid: one of the block's
// surface materials on its surface renderer in land games; the surface switched off in air games,
// where the racers fly over the country and there is no road to drive on.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {
class MeshRenderer;
}

class TrackRandomMaterial : public engine::Component {
public:
    engine::MeshRenderer* rendererRandom = nullptr;  // the renderer of the block's road surface
    std::vector<engine::Material> materials;         // the surfaces it draws from (scene data)

    // Index into materials of the surface chosen at the last placing; -1 before the first, in an
    // air game, or when no materials are configured (the renderer keeps its own).
    int MaterialIndex() const { return materialIndex; }

    // Called by the track manager when it lays the block.
    void SetMaterial();

private:
    int materialIndex = -1;
};

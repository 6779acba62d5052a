// The surface draw: land games pick one of the materials, air games switch the surface off.
#include "game/track/TrackRandomMaterial.h"

#include "engine/core/Random.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/CoreConfig.h"

void TrackRandomMaterial::SetMaterial() {
    const CoreConfig* config = CoreConfig::Instance();
    const GameEnvironment environment = config != nullptr ? config->gameEnvironment : GameEnvironment::Land;
    if (environment == GameEnvironment::Air) {
        materialIndex = -1;
        if (rendererRandom != nullptr) rendererRandom->setEnabled(false);
        return;
    }
    if (rendererRandom != nullptr) rendererRandom->setEnabled(true);
    if (materials.empty()) return;  // nothing to draw from: the surface keeps its look
    materialIndex = engine::Random::range(0, static_cast<int>(materials.size()));
    if (rendererRandom != nullptr) rendererRandom->material = materials[static_cast<size_t>(materialIndex)];
}

// The surface draw: land games pick one of the materials, air games switch the surface off.
#include "game/track/TrackRandomMaterial.h"

#include "engine/core/Random.h"
#include "game/core/CoreConfig.h"

const std::string& TrackRandomMaterial::Material() const {
    static const std::string none;
    if (materialIndex < 0 || materialIndex >= static_cast<int>(materials.size())) return none;
    return materials[static_cast<size_t>(materialIndex)];
}

void TrackRandomMaterial::SetMaterial() {
    const CoreConfig* config = CoreConfig::Instance();
    const GameEnvironment environment = config != nullptr ? config->gameEnvironment : GameEnvironment::Land;
    if (environment == GameEnvironment::Air) {
        rendererEnabled = false;
        return;
    }
    rendererEnabled = true;
    if (materials.empty()) return;  // nothing to draw from: the surface keeps its look
    materialIndex = engine::Random::range(0, static_cast<int>(materials.size()));
}

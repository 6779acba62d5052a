/*
 * Registers a shadow when it is enabled and removes it when disabled, so all() lists the enabled
 * ones.
 */
#include "engine/render/BlobShadow.h"

#include "engine/render/ComponentRegistry.h"

namespace engine {

std::span<BlobShadow* const> BlobShadow::all() {
    return ComponentRegistry<BlobShadow>::all();
}

void BlobShadow::onEnable() {
    ComponentRegistry<BlobShadow>::add(this);
}

void BlobShadow::onDisable() {
    ComponentRegistry<BlobShadow>::remove(this);
}

}  // namespace engine

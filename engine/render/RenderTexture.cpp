/*
 * Gives each texture an id and clamps both sides to 1..4096, so aspect() never divides by zero.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>

#include "engine/core/Object.h"

namespace engine {

RenderTexture::RenderTexture(int width, int height)
    : textureId(nextInstanceId()), w(std::clamp(width, 1, 4096)), h(std::clamp(height, 1, 4096)) {}

}  // namespace engine

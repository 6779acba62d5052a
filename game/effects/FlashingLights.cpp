/*
 * Once the last toggle is more than flashDuration old, update flips the renderer found in onEnable
 * and restarts the interval.
 */
#include "game/effects/FlashingLights.h"

#include "engine/render/MeshRenderer.h"

void FlashingLights::onEnable() {
    myRenderer = getComponent<engine::MeshRenderer>();
}

void FlashingLights::update() {
    if (myRenderer == nullptr) return;
    const float now = engine::Time::time();
    if (now - flashTime <= flashDuration) return;
    myRenderer->setEnabled(!myRenderer->enabled());
    flashTime = now;
}

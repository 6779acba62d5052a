/*
 * onEnable lights the first lamp alone and resets index and timer, so update can keep one lamp lit
 * by switching the current one off before the next goes on.
 */
#include "game/effects/FlashingLightsGroup.h"

#include "engine/render/MeshRenderer.h"

void FlashingLightsGroup::onEnable() {
    for (size_t i = 0; i < renderers.size(); ++i)
        if (renderers[i] != nullptr) renderers[i]->setEnabled(i == 0);
    renderActive = 0;
    flashTime = 0.0f;
}

void FlashingLightsGroup::update() {
    if (renderers.empty()) return;
    const float now = engine::Time::time();
    if (now - flashTime <= flashDuration) return;
    if (engine::MeshRenderer* lit = renderers[static_cast<size_t>(renderActive)]) lit->setEnabled(false);
    // The remainder closes the loop: in a row of 4, lamp 3 is followed by lamp 0.
    renderActive = (renderActive + 1) % static_cast<int>(renderers.size());
    if (engine::MeshRenderer* next = renderers[static_cast<size_t>(renderActive)]) next->setEnabled(true);
    flashTime = now;
}

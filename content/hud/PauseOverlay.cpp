/*
 * Shows a "Paused" notice in the middle of the screen while GameplayData::Pause() is true. build
 * creates the widgets once, hidden, and hands their pointers to the overlay; update then compares
 * the flag with the group's state each frame and switches panel and text together. The flag is
 * only read here.
 */
#include "content/hud/PauseOverlay.h"

#include "engine/ui/UILabel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"
#include "game/core/GameplayData.h"

namespace content {

PauseOverlay& PauseOverlay::build(engine::Scene& scene) {
    engine::GameObject& rootObject = scene.createObject("Pause Overlay");
    rootObject.addComponent<engine::UIRoot>().manualHeight = virtualHeight;
    auto& overlay = rootObject.addComponent<PauseOverlay>();

    engine::GameObject& held = scene.createObject("Paused", &rootObject.transform());
    // The overlay sits on the root and hides only this group, so its own object stays active and
    // update can show the notice again.
    overlay.pausedGroup = &held;
    engine::GameObject& panel = scene.createObject("PausedPanel", &held.transform());
    auto& back = panel.addComponent<engine::UISprite>();
    back.setAnchoredBox({0.5f, 0.5f}, {0, 110}, {360, 110});
    back.color = {0.0f, 0.0f, 0.0f, 0.55f};
    back.cornerRadius = 20;
    back.depth = 20;
    engine::GameObject& text = scene.createObject("PausedText", &held.transform());
    auto& label = text.addComponent<engine::UILabel>();
    label.setAnchoredBox({0.5f, 0.5f}, {0, 110}, {340, 70});
    label.fontSize = 48;
    label.bold = true;
    label.effect = engine::TextEffect::Shadow;
    label.depth = 21;
    label.text = "Paused";
    overlay.paused = &label;
    held.setActive(false);
    return overlay;
}

void PauseOverlay::update() {
    const bool held = GameplayData::Pause();
    if (pausedGroup->activeSelf() != held) pausedGroup->setActive(held);
}

}  // namespace content

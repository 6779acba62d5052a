/*
 * Keeps a camera placed in front of whichever racer has the focus. The focus event picks the
 * racer's selection model as the target, and lateUpdate() reads that target each frame to place
 * and aim the camera. The race events only switch the camera component off and on, so the target
 * is kept through a race.
 */
#include "game/selection/SelectionPreview.h"

#include "engine/render/Camera.h"
#include "game/core/CoreConfig.h"
#include "game/events/EventManager.h"

void SelectionPreview::onEnable() {
    EventManager::FocusPlayer.subscribe(this, &SelectionPreview::focusPlayerHandler);
    EventManager::StartRace.subscribe(this, &SelectionPreview::startRaceHandler);
    EventManager::EndRace.subscribe(this, &SelectionPreview::endRaceHandler);
}

void SelectionPreview::onDisable() {
    EventManager::FocusPlayer.unsubscribe(this, &SelectionPreview::focusPlayerHandler);
    EventManager::StartRace.unsubscribe(this, &SelectionPreview::startRaceHandler);
    EventManager::EndRace.unsubscribe(this, &SelectionPreview::endRaceHandler);
}

void SelectionPreview::focusPlayerHandler(void*, FocusPlayerEventArgs& args) {
    const CoreConfig* config = CoreConfig::Instance();
    const int i = args.FocusedPlayer();
    // A bad index, or a racer without a model, leaves the previous target in place.
    if (!config || i < 0 || i >= static_cast<int>(config->players.size())) return;
    if (engine::GameObject* model = config->players[static_cast<size_t>(i)].playerSelection)
        target = &model->transform();
}

// The picture is not on screen during a race; its camera would only cost draw time.
void SelectionPreview::startRaceHandler(void*, StartRaceEventArgs&) {
    setLens(false);
}

void SelectionPreview::endRaceHandler(void*, EventArgs&) {
    setLens(true);
}

void SelectionPreview::setLens(bool on) {
    if (engine::Camera* lens = getComponent<engine::Camera>()) lens->setEnabled(on);
}

void SelectionPreview::lateUpdate() {
    if (!target) return;
    const glm::vec3 at = target->position() + lookOffset;
    // Moved before lookAt(), which needs the camera's new place to aim from.
    transform().setPosition(target->position() + offsetFromPlayer);
    transform().lookAt(at);
}

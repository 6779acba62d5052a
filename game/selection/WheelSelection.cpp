/*
 * Turns a wheel by a set angle each frame while no race is on. The chosen racer's event sets a
 * flag that update() reads to raise the speed. Enabling the component and the end of a race both
 * restore the default speed.
 */
#include "game/selection/WheelSelection.h"

#include "game/core/GameplayData.h"
#include "game/events/EventManager.h"

void WheelSelection::onEnable() {
    selectionSprint = false;
    selectionSpeed = selectionSpeedDefault;
    EventManager::SelectToPlay.subscribe(this, &WheelSelection::selectToPlayHandler);
    EventManager::EndRace.subscribe(this, &WheelSelection::endRaceHandler);
}

void WheelSelection::onDisable() {
    EventManager::SelectToPlay.unsubscribe(this, &WheelSelection::selectToPlayHandler);
    EventManager::EndRace.unsubscribe(this, &WheelSelection::endRaceHandler);
}

void WheelSelection::selectToPlayHandler(void*, SelectToPlayEventArgs&) {
    selectionSprint = true;
}

void WheelSelection::endRaceHandler(void*, EventArgs&) {
    selectionSprint = false;
    selectionSpeed = selectionSpeedDefault;
}

void WheelSelection::update() {
    if (!GameplayData::Offgame()) return;
    // Adds 0.1 a frame up to 5 above the default, so 20 reaches 25 in about 50 frames.
    if (selectionSprint && selectionSpeed < selectionSpeedDefault + 5.0f) selectionSpeed += 0.1f;
    // Per frame, not scaled by time, as the wheels always turned on this screen.
    transform().rotate(right * selectionSpeed, engine::Space::World);
}

// Turbo item pickup.
#include "game/track/TurboTrigger.h"

#include "game/events/EventManager.h"

void TurboTrigger::onPlayerEnter() {
    // Passes its own object, so handlers know which item was taken.
    EventManager::OnTakeTurbo(&gameObject());
}

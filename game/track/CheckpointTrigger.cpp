// Checkpoint gate crossing, once per placement.
#include "game/track/CheckpointTrigger.h"

#include "game/events/EventManager.h"

void CheckpointTrigger::onEnable() {
    used = false;
}

void CheckpointTrigger::onPlayerEnter() {
    if (used) return;
    used = true;
    EventManager::OnCheckpointCrossing();
}

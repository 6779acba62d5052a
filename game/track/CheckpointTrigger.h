// A checkpoint gate's trigger volume: the player's first entry after the gate was placed counts
// as a crossing (CheckpointCrossing); later entries do nothing until the gate is placed again.
#pragma once

#include "game/track/PlayerTrigger.h"

class CheckpointTrigger : public PlayerTrigger {
public:
    CheckpointTrigger() : PlayerTrigger("CheckpointTrigger") {}

    bool used = false;  // crossed since the gate was last enabled

    void onEnable() override;

protected:
    void onPlayerEnter() override;
};

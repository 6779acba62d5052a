// A checkpoint gate's trigger volume: the player's first entry after the gate was placed counts
// as a crossing (CheckpointCrossing); later entries do nothing until the gate is placed again.
#pragma once

#include "engine/Engine.h"

namespace engine {
class Collider;
}

class CheckpointTrigger : public engine::Behaviour {
public:
    int playerLayer = -1;  // the "Player" physics layer, looked up at creation; -1 when the scene has none
    bool used = false;     // crossed since the gate was last enabled

    void awake() override;
    void onEnable() override;
    void onTriggerEnter(engine::Collider& other) override;

private:
    bool isPlayer(const engine::Collider& other) const;
};

// A turbo item's trigger volume: every entry of the player's racer takes the item (TakeTurbo).
#pragma once

#include "engine/Engine.h"

namespace engine {
class Collider;
}

class TurboTrigger : public engine::Behaviour {
public:
    int playerLayer = -1;  // the "Player" physics layer, looked up at creation; -1 when the scene has none

    void awake() override;
    void onTriggerEnter(engine::Collider& other) override;

private:
    bool isPlayer(const engine::Collider& other) const;
};

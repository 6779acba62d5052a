// A coin's trigger volume: every entry of the player's racer takes the coin (TakeCoin).
#pragma once

#include "engine/Engine.h"

namespace engine {
class Collider;
}

class CoinTrigger : public engine::Behaviour {
public:
    int playerLayer = -1;  // the "Player" physics layer, looked up at creation; -1 when the scene has none

    void awake() override;
    void onTriggerEnter(engine::Collider& other) override;

private:
    bool isPlayer(const engine::Collider& other) const;
};

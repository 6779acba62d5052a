// A coin's trigger volume: every entry of the player's racer takes the coin (TakeCoin).
#pragma once

#include "game/track/PlayerTrigger.h"

class CoinTrigger : public PlayerTrigger {
public:
    CoinTrigger() : PlayerTrigger("CoinTrigger") {}

protected:
    void onPlayerEnter() override;
};

// A turbo item's trigger volume: every entry of the player's racer takes the item (TakeTurbo).
#pragma once

#include "game/track/PlayerTrigger.h"

class TurboTrigger : public PlayerTrigger {
public:
    TurboTrigger() : PlayerTrigger("TurboTrigger") {}

protected:
    void onPlayerEnter() override;
};

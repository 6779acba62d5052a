// The buy button over the lock of a racer not yet owned: a press asks the shop to buy the focused
// racer when it is sold for coins, and does nothing for one already available.
#pragma once

#include "engine/Engine.h"
#include "game/events/SelectionEventArgs.h"

class UIBuyLocked : public engine::Behaviour {
public:
    int focusPlayer = 0;

    void awake() override;
    void onEnable() override;
    void onDestroy() override;
    void press();
    void focusPlayerHandler(void* sender, FocusPlayerEventArgs& args);
};

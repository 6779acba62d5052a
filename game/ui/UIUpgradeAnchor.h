// Places the upgrade rows: 20 units up from their anchor for an owned racer, -10 for one still to
// buy, so the rows make room for the price line.
#pragma once

#include "engine/Engine.h"
#include "game/events/SelectionEventArgs.h"

namespace engine {
class UIWidget;
}

class UIUpgradeAnchor : public engine::Behaviour {
public:
    engine::UIWidget* sprite = nullptr;  // taken from its own object
    int focusedPlayer = 0;

    void onEnable() override;
    void onDisable() override;
    void focusPlayerHandler(void* sender, FocusPlayerEventArgs& args);
    void unlockPlayerHandler(void* sender, UnlockPlayerEventArgs& args);

private:
    void place();
};

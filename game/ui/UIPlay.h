// The play button, which turns into a buy button with the price for a racer not yet owned: grey
// and disabled while the balance is short, and a play button again once the racer is bought.
#pragma once

#include "engine/Engine.h"
#include "game/events/SelectionEventArgs.h"

namespace engine {
class UIButton;
}

class UIPlay : public engine::Behaviour {
public:
    engine::GameObject* playLb = nullptr;   // the play caption
    engine::GameObject* buyLb = nullptr;    // the price caption, with a text label
    engine::GameObject* buyIcon = nullptr;  // the coin icon
    engine::UIButton* btt = nullptr;
    int focusPlayer = 0;  // racer index

    void onEnable() override;
    void onDisable() override;

    void refresh();
    void press();
    void focusPlayerHandler(void* sender, FocusPlayerEventArgs& args);
    void unlockPlayerHandler(void* sender, UnlockPlayerEventArgs& args);
};

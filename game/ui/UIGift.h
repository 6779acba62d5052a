// The menu's gift: every few finished races a present of coins waits on the selection screen; a
// press adds the coins to the saved balance and hides the present until the next one is due. The
// races are counted in saved progress, so a gift left waiting is still there at the next start.
// While shown it also answers a failed promotion network with the house promotion.
#pragma once

#include "engine/Engine.h"
#include "game/events/EventManager.h"

class UIGift : public engine::Behaviour {
public:
    static constexpr int racesPerGift = 3;
    static constexpr int giftCoins = 100;

    // The button the present is pressed on, shown while a gift waits (a child of this object, so
    // this one keeps seeing the screen open and close).
    engine::GameObject* button = nullptr;

    // Enough races finished since the last gift was taken.
    static bool giftReady();

    void onEnable() override;
    void onDisable() override;
    void press();
    void refresh();

private:
    void revMobFailedHandler(void* sender, EventArgs& args);
    bool listening = false;
};

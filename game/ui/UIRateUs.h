// The rate button of the options: opens the game's page in the store, where a player leaves a
// rating, through the platform's checked address opening. A bundle identifier that is not a plain
// reverse-domain name opens nothing and says so in the log.
#pragma once

#include <string>

#include "engine/Engine.h"

class UIRateUs : public engine::Behaviour {
public:
    // The store page of an app; empty when the identifier holds anything but letters, digits, dots
    // and underscores (it is pasted into the address).
    static std::string storePageFor(const std::string& bundleId);

    void onEnable() override;
    void press();
};

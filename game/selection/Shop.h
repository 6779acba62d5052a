// Spends coins: buys locked racers and upgrade levels of the four parameters of a racer, checks
// the balance and the level limit, debits the coins, records the unlock or the new level in saved
// progress (one flush per purchase) and logs each spend as an analytics event. A request it cannot
// honour (too few coins, the last level, a racer already owned, an index outside the roster, or a
// damaged saved balance or level) changes nothing and saves nothing.
#pragma once

#include <string>

#include "engine/Engine.h"
#include "game/core/CoreConfig.h"
#include "game/events/SelectionEventArgs.h"

class Shop : public engine::Behaviour {
public:
    void onEnable() override;
    void onDisable() override;

    void buyPlayerWithCoinsHandler(void* sender, BuyPlayerWithCoinsEventArgs& args);
    void unlockPlayerHandler(void* sender, UnlockPlayerEventArgs& args);
    void upgradeSpeedHandler(void* sender, UpgradeEventArgs& args);
    void upgradeTurboHandler(void* sender, UpgradeEventArgs& args);
    void upgradeComboHandler(void* sender, UpgradeEventArgs& args);
    void upgradeHitHandler(void* sender, UpgradeEventArgs& args);

    // The price of the next level of a parameter for a racer; -1 when there is none to buy (the
    // last level, no price listed, a damaged saved count or an index outside the roster).
    static int nextUpgradeCost(int racer, CoreConfig::UpgradeType type);
    // Buys the next level; false when refused.
    static bool upgrade(int racer, CoreConfig::UpgradeType type);
    // Buys a racer sold for coins; false when refused.
    static bool buyPlayer(int racer);

private:
    static bool inRoster(int racer);
};

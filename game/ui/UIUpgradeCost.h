// The price of the next level of one parameter, written into the label on its own object.
#pragma once

#include "engine/Engine.h"
#include "game/core/CoreConfig.h"
#include "game/events/SelectionEventArgs.h"
#include "game/ui/NextFrameRefresh.h"

class UIUpgradeCost : public engine::Behaviour {
public:
    // The type is fixed at creation: the upgrade event is subscribed then.
    explicit UIUpgradeCost(CoreConfig::UpgradeType type = CoreConfig::UpgradeType::Speed)
        : upgradeType(type) {}

    CoreConfig::UpgradeType upgradeType = CoreConfig::UpgradeType::Speed;
    int currentPlayer = -1;  // racer index; -1 until a racer was focused

    void awake() override;
    void onEnable() override;
    void onDestroy() override;
    void update() override;
    void focusPlayerHandler(void* sender, FocusPlayerEventArgs& args);
    void upgradeHandler(void* sender, UpgradeEventArgs& args);

private:
    void refresh(int racer);

    NextFrameRefresh pending;
};

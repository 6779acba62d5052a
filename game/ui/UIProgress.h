// The level pips of one parameter (the four rows UIProgressSpeed, UIProgressTurbo, UIProgressCombo
// and UIProgressHit are this one widget with a type): bought levels in one colour, buyable ones in
// another, the rest in a third; beside them the upgrade button, or the maximum mark at the last
// level, and neither for a racer not yet owned.
#pragma once

#include <glm/vec4.hpp>

#include <vector>

#include "engine/Engine.h"
#include "game/core/CoreConfig.h"
#include "game/events/SelectionEventArgs.h"
#include "game/ui/NextFrameRefresh.h"

namespace engine {
class UISprite;
}

class UIProgress : public engine::Behaviour {
public:
    CoreConfig::UpgradeType upgradeType = CoreConfig::UpgradeType::Speed;
    std::vector<engine::UISprite*> bars;  // one per level
    glm::vec4 gotIt{1.0f, 0.8f, 0.1f, 1.0f};
    glm::vec4 canGetIt{1.0f, 1.0f, 1.0f, 0.6f};
    glm::vec4 dontEvenDreamAboutIt{0.2f, 0.2f, 0.2f, 0.6f};
    engine::GameObject* upgradeBtt = nullptr;
    engine::GameObject* maxLb = nullptr;
    int focusedPlayer = 0;

    void onEnable() override;
    void onDisable() override;
    void update() override;
    void focusPlayerHandler(void* sender, FocusPlayerEventArgs& args);
    void upgradeHandler(void* sender, UpgradeEventArgs& args);
    void unlockPlayerHandler(void* sender, UnlockPlayerEventArgs& args);

private:
    void show(int racer);
    void refreshPips(int racer);

    NextFrameRefresh pending;
    void updateButtons(int racer);
    const CoreConfig::UpgradePlayerConfig* upgradeOf(int racer) const;
};

// The upgrade button of one parameter: enabled in its colour while the balance covers the next
// level's price, grey and disabled otherwise; a press asks the shop for the level.
#pragma once

#include <glm/vec4.hpp>

#include "engine/Engine.h"
#include "game/core/CoreConfig.h"
#include "game/events/SelectionEventArgs.h"
#include "game/ui/NextFrameRefresh.h"

namespace engine {
class UIButton;
}

class UIUpgrade : public engine::Behaviour {
public:
    CoreConfig::UpgradeType upgradeType = CoreConfig::UpgradeType::Speed;
    int currentPlayer = -1;  // racer index; -1 until a racer was focused
    engine::UIButton* btt = nullptr;
    glm::vec4 enableC{144.0f / 255.0f, 216.0f / 255.0f, 26.0f / 255.0f, 1.0f};
    glm::vec4 disableC{128.0f / 255.0f, 128.0f / 255.0f, 128.0f / 255.0f, 1.0f};

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void update() override;

    void press();
    void refresh();
    void focusPlayerHandler(void* sender, FocusPlayerEventArgs& args);
    void upgradeHandler(void* sender, UpgradeEventArgs& args);
    void saveCoinsHandler(void* sender, EventArgs& args);

private:
    void apply();

    NextFrameRefresh pending;
};

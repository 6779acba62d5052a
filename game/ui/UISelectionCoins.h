// The coin balance on the selection screen, rewritten whenever the balance is saved.
#pragma once

#include "engine/Engine.h"
#include "game/events/EventArgs.h"

namespace engine {
class UILabel;
}

class UISelectionCoins : public engine::Behaviour {
public:
    engine::UILabel* label = nullptr;

    void onEnable() override;
    void onDisable() override;
    void refresh();
    void saveCoinsHandler(void* sender, EventArgs& args);
};

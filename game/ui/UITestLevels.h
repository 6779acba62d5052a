// Labels used while tuning the upgrades: each shows, every frame, the saved bought levels of one
// parameter of the focused racer. Hidden like the tuning buttons unless their debug setting
// (`UITestButton::shown`) is on.
#pragma once

#include "engine/Engine.h"
#include "game/events/EventManager.h"

namespace engine {
class UILabel;
}

class UITestLevel : public engine::Behaviour {
public:
    int currentPlayer = 0;  // racer index; follows the selection's focus

    void onEnable() override;
    void onDisable() override;
    void update() override;

protected:
    virtual int savedLevel(int player) const = 0;

private:
    void focusPlayerHandler(void* sender, FocusPlayerEventArgs& args);
    engine::UILabel* label = nullptr;
    int labelled = -1;  // the level the label shows, so the text is only made on a change
    bool listening = false;
};

class UITestSpeedLevel : public UITestLevel {
    int savedLevel(int player) const override;
};

class UITestTurboLevel : public UITestLevel {
    int savedLevel(int player) const override;
};

class UITestComboLevel : public UITestLevel {
    int savedLevel(int player) const override;
};

class UITestHitLevel : public UITestLevel {
    int savedLevel(int player) const override;
};

// The turbo charge slots: slot i has an empty look, a full look and the look of a running turbo.
// Each charge taken pulses every full slot again; a running turbo lights them all.
#pragma once

#include <vector>

#include "engine/Engine.h"
#include "game/events/BoostEventArgs.h"
#include "game/events/EventArgs.h"

namespace engine {
class TweenScale;
}

class UITurbos : public engine::Behaviour {
public:
    std::vector<engine::GameObject*> turboEmpty, turboFull, turboWow;
    std::vector<engine::TweenScale*> tweenFull, tweenWow;

    void onEnable() override;
    void onDisable() override;
    void takeTurboHandler(void* sender, TakeTurboEventArgs& args);
    void enableTurboHandler(void* sender, EventArgs& args);
    void disableTurboHandler(void* sender, EventArgs& args);
    void showCharges(int count, bool running);

private:
    engine::Routine showAfterFrame();
};

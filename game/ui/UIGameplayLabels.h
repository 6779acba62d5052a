// The race HUD's numbers: the score in meters, the seconds to the next checkpoint, the coins
// taken in this race and the slipstream combo. Each writes its label only when its text changes,
// so a frame of the race lays out no text that did not move.
#pragma once

#include <glm/vec4.hpp>
#include <string>

#include "engine/Engine.h"
#include "game/events/BoostEventArgs.h"
#include "game/events/EventArgs.h"

namespace engine {
class UILabel;
class TweenScale;
}  // namespace engine

// Sets a label's text when it differs; the one place the HUD writes text.
void setLabelText(engine::UILabel* label, const std::string& text);

class UIGameplayScore : public engine::Behaviour {
public:
    engine::UILabel* label = nullptr;
    float updateT = 0.0f;

    static std::string text();  // ceil(max(TotalMeters, 0)), "1234"
    void update() override;
};

// With a warning colour in the last seconds, and a notice while a turbo holds the time-out (the
// clock then stands at 0 and the race goes on).
class UIGameplayTime : public engine::Behaviour {
public:
    engine::UILabel* label = nullptr;
    engine::GameObject* turboHold = nullptr;  // shown while the turbo holds the time-out
    float warningSeconds = 5.0f;
    glm::vec4 normalColor{1.0f};
    glm::vec4 warningColor{1.0f, 0.3f, 0.25f, 1.0f};

    static std::string text();  // "12\"", empty while no race runs
    static bool turboHolds();   // the time is out but a turbo runs
    void update() override;
};

class UIGameplayCoins : public engine::Behaviour {
public:
    engine::UILabel* label = nullptr;

    void onEnable() override;
    void onDisable() override;
    void takeCoinHandler(void* sender, TakeCoinEventArgs& args);

private:
    engine::Routine showAfterFrame(bool onlyWithoutContinue);
};

class UIComboNumber : public engine::Behaviour {
public:
    engine::UILabel* label = nullptr;
    engine::TweenScale* tween = nullptr;

    static std::string text();  // "x3"
    void onEnable() override;
    void onDisable() override;
    void addSlipSteamHandler(void* sender, EventArgs& args);

private:
    engine::Routine showAfterFrame();
};

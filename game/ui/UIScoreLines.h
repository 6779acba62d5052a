// The score panel's results: the four meter lines, the coins (set again after a doubling), the
// total counted up from zero, and the saved best and last score.
#pragma once

#include <functional>
#include <string>

#include "engine/Engine.h"
#include "game/events/EventArgs.h"

namespace engine {
class UILabel;
}

// A line set once each time the panel shows it: the ceiling of a value as a whole number.
class UIScoreLine : public engine::Behaviour {
public:
    engine::UILabel* label = nullptr;
    std::function<float()> value;  // DistanceMeters, ComboMeters, the saved high score, ...

    static std::string text(float value);
    void onEnable() override;
};

class UIScoreCoins : public engine::Behaviour {
public:
    engine::UILabel* label = nullptr;

    void onEnable() override;
    void onDisable() override;
    void doubleScoreCoinsHandler(void* sender, EventArgs& args);

private:
    engine::Routine showAfterFrame();
};

class UIHighscore : public engine::Behaviour {
public:
    engine::UILabel* label = nullptr;

    void onEnable() override;
    void onDisable() override;
    void updateUIHighscoreHandler(void* sender, EventArgs& args);
};

// Counts the total up from 0 in twenty steps after half a second, then raises EndScoreCounting.
class UIScoreTotal : public engine::Behaviour {
public:
    engine::UILabel* label = nullptr;
    static constexpr float wait = 0.5f;
    static constexpr int steps = 20;

    bool counting() const { return isCounting; }
    void onEnable() override;
    void onDisable() override;

private:
    engine::Routine countUp();
    bool isCounting = false;
};

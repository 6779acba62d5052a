// The save-me offer's countdown: a radial fill and the whole seconds left, both holding their last
// value while the panel flow pauses the timer (a video being shown, say).
#pragma once

#include <string>

#include "engine/Engine.h"

namespace engine {
class UILabel;
class UISprite;
}  // namespace engine

class UITimer : public engine::Behaviour {
public:
    engine::UISprite* sprite = nullptr;

    static float ratio();  // max((DeadDuration - DeadCounter) / DeadDuration, 0)
    void onEnable() override;
    void onDisable() override;
    void update() override;
};

class UITimerText : public engine::Behaviour {
public:
    engine::UILabel* label = nullptr;

    static std::string text();  // floor(DeadDuration - DeadCounter): a 5.5 s window shows 5 first
    void onEnable() override;
    void onDisable() override;
    void update() override;
};

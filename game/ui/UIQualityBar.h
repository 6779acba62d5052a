// A bar of one racer quality (speed, turbo, slipstream, strength) scaled against the whole roster:
// the range is taken once, on the first focus, from the smallest value less an offset to the
// largest; the bar shows the focused racer's share of it. The four members UISpeedParameter,
// UITurboParameter, UIRebufoParameter and UIStrengthParameter are this one widget with a quality.
#pragma once

#include "engine/Engine.h"
#include "game/core/CoreConfig.h"
#include "game/events/SelectionEventArgs.h"

namespace engine {
class UISprite;
}

class UIQualityBar : public engine::Behaviour {
public:
    enum class Quality { Speed, Turbo, Slipstream, Strength };

    Quality quality = Quality::Speed;
    engine::UISprite* sprite = nullptr;
    float minValue = 0.0f, maxValue = 0.0f;
    bool initialized = false;

    void onEnable() override;
    void onDisable() override;
    void focusPlayerHandler(void* sender, FocusPlayerEventArgs& args);

    // The quality's value of a racer and the offset below the roster's smallest.
    static float valueOf(const CoreConfig::PlayerData& racer, Quality quality);
    static float offsetOf(Quality quality);
};

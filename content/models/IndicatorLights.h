// The orange indicator pair at a traffic vehicle's rear corners (objects tagged "IndicatorLeft"
// and "IndicatorRight"): off, or one side blinking every quarter second of game time. A light is
// on while its object is active, so the game may also switch them itself.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace content {

enum class IndicatorSide { None, Left, Right };

class IndicatorLights : public engine::Behaviour {
public:
    float blinkInterval = 0.25f;  // seconds between toggles

    void blink(IndicatorSide side);
    void off() { blink(IndicatorSide::None); }
    IndicatorSide side() const { return active; }
    bool isLit(IndicatorSide which) const;

    void awake() override;
    void update() override;

private:
    void show(engine::GameObject* light, bool on);

    engine::GameObject* left = nullptr;
    engine::GameObject* right = nullptr;
    IndicatorSide active = IndicatorSide::None;
    bool litPhase = false;
    float toggledAt = 0.0f;  // game time of the last toggle
};

}  // namespace content

// The race HUD's bars, each a sprite's fill amount: the seconds left of the checkpoint interval,
// the running turbo, the combo's remaining time and the progress toward the next checkpoint; and
// the shine that flashes at each checkpoint. Ratios reach the sprite unchanged; the sprite shows
// them clamped to 0..1.
#pragma once

#include <optional>
#include <string>

#include "engine/Engine.h"
#include "game/events/EventArgs.h"

namespace engine {
class UILabel;
class UISprite;
class TweenScale;
}  // namespace engine

// What the bars show, shared by the fill bars here and the clipping-panel bars: the share of a
// span still left, not clamped; empty when there is nothing to show (no racer, an empty span).
namespace RaceBarRatio {
// Seconds to the checkpoint deadline over the interval the bar measured.
std::optional<float> checkpointTimeLeft(float interval);
// The interval the bar measures: seconds from now to the checkpoint deadline.
float checkpointIntervalNow();
// The turbo that began at race time `turboStart`.
std::optional<float> turboLeft(float turboStart);
// The combo that last grew at `comboTime` on the combo's clock; 0 with no combo running.
float comboLeft(float comboTime);
}  // namespace RaceBarRatio

class UITimeBar : public engine::Behaviour {
public:
    engine::UISprite* sprite = nullptr;
    float checkpointTime = 0.0f;  // length of the current checkpoint interval

    void awake() override;  // full, and listens for its whole life
    void onDestroy() override;
    void onEnable() override;
    void update() override;
    void checkpointCrossingHandler(void* sender, EventArgs& args);
    void endRaceHandler(void* sender, EventArgs& args);

private:
    engine::Routine measureAfterFrame();
};

class UITimeShinning : public engine::Behaviour {
public:
    engine::UISprite* sprite = nullptr;
    engine::TweenScale* tween = nullptr;

    void awake() override;
    void onDestroy() override;
    void onEnable() override;
    void checkpointCrossingHandler(void* sender, EventArgs& args);
};

class UITurboBar : public engine::Behaviour {
public:
    engine::UISprite* sprite = nullptr;
    float turboTime = 0.0f;  // race time when the turbo began

    void onEnable() override;
    void onDisable() override;
    void update() override;
};

class UIComboBar : public engine::Behaviour {
public:
    engine::UISprite* sprite = nullptr;
    float comboTime = 0.0f;  // the clock's value when the combo last grew

    // The combo's clock: tutorial time during the tutorial, race time otherwise.
    static float now();
    void onEnable() override;
    void onDisable() override;
    void update() override;
    void addSlipSteamHandler(void* sender, EventArgs& args);
};

class UIDistanceBar : public engine::Behaviour {
public:
    engine::UISprite* sprite = nullptr;

    // Where the player is between the last checkpoint (0) and the next (1); not clamped.
    static float progress();
    void awake() override;
    void onDestroy() override;
    void update() override;
    void endRaceHandler(void* sender, EventArgs& args);
};

// "+N s" floating over the road at each checkpoint: the seconds the checkpoint gave, on the panel
// flow's floating time text.
class UICheckpointBonus : public engine::Behaviour {
public:
    engine::UILabel* label = nullptr;

    static std::string text(float seconds);  // "+12 s", "+7.5 s"
    void onEnable() override;
    void onDisable() override;
    void checkpointCrossingHandler(void* sender, EventArgs& args);

private:
    engine::Routine showAfterFrame(float deadlineBefore);
};

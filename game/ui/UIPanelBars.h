// The race HUD's bars drawn by a clipping panel instead of a fill amount: the bar's right edge
// moves between the panel's left edge (empty) and where the layout put it (full), in whole
// virtual pixels, so whatever the panel holds (a gradient, a pattern) is cut, not squeezed. The
// same four quantities as the fill bars, and the marker that slides along the distance bar.
// Ratios are not clamped: past 1 or below 0 the edge moves past the laid-out span.
#pragma once

#include "engine/Engine.h"
#include "game/events/EventArgs.h"

namespace engine {
class UIPanel;
class UISprite;
}  // namespace engine

// A clipping panel's right edge as a bar. The anchors are the layout's absolute offsets.
struct PanelBarEdge {
    int leftAnchor = 0, rightAnchor = 0, diffAnchor = 0;

    // Whole pixels, halves to the even neighbour (2.5 gives 2, 3.5 gives 4).
    static int roundEven(float value);
    void store(const engine::UIPanel& panel);
    // The right edge at the left edge's current offset + ratio x the stored span.
    void show(engine::UIPanel* panel, float ratio) const;
    // The right edge back where the layout put it.
    void restore(engine::UIPanel* panel) const;
};

class UITimeBarPanel : public engine::Behaviour {
public:
    engine::UIPanel* panel = nullptr;
    float checkpointTime = 0.0f;  // length of the current checkpoint interval
    PanelBarEdge edge;

    void awake() override;  // full, and listens for its whole life
    void onDestroy() override;
    void onEnable() override;
    void update() override;
    void checkpointCrossingHandler(void* sender, EventArgs& args);
    void endRaceHandler(void* sender, EventArgs& args);

private:
    engine::Routine measureAfterFrame();
};

class UITurboBarPanel : public engine::Behaviour {
public:
    engine::UIPanel* panel = nullptr;
    float turboTime = 0.0f;  // race time when the turbo began
    PanelBarEdge edge;
    bool init = false;  // the anchors are stored once, the first time the bar shows

    void onEnable() override;
    void onDisable() override;
    void update() override;
};

class UIComboBarPanel : public engine::Behaviour {
public:
    engine::UIPanel* panel = nullptr;
    float comboTime = 0.0f;  // the combo clock's value when the combo last grew
    PanelBarEdge edge;
    bool init = false;

    void onEnable() override;
    void onDisable() override;
    void update() override;
    void addSlipSteamHandler(void* sender, EventArgs& args);
};

class UIDistanceBarPanel : public engine::Behaviour {
public:
    engine::UIPanel* panel = nullptr;
    PanelBarEdge edge;

    void awake() override;  // empty, and listens for its whole life
    void onDestroy() override;
    void update() override;
    void endRaceHandler(void* sender, EventArgs& args);
};

// A marker sliding along the distance bar: its left edge goes from `iniLeftAnchor` (the last
// checkpoint) to `endLeftAnchor` (the next), keeping its width. It never passes the end; a
// racer still behind the last checkpoint puts it left of the start.
class UIDistancePos : public engine::Behaviour {
public:
    engine::UISprite* sprite = nullptr;
    int iniLeftAnchor = 0, endLeftAnchor = 0;  // from the layout
    int diffAnchor = 0, sizeAnchor = 0;

    UIDistancePos() = default;
    UIDistancePos(int iniLeft, int endLeft) : iniLeftAnchor(iniLeft), endLeftAnchor(endLeft) {}

    void awake() override;  // measures the marker and puts it at the start
    void onDestroy() override;
    void update() override;
    void endRaceHandler(void* sender, EventArgs& args);

private:
    void place(float progress);
};

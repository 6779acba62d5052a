// A wheel of a racer's selection model: it turns on the spot while the racer runs on its mark, and
// spins up when the racer is chosen and sprints away.
#pragma once

#include <glm/vec3.hpp>

#include "engine/Engine.h"
#include "game/events/EventArgs.h"
#include "game/events/RaceFlowEventArgs.h"

class WheelSelection : public engine::Behaviour {
public:
    bool selectionSprint = false;
    float selectionSpeed = 20.0f;         // degrees per frame
    float selectionSpeedDefault = 20.0f;  // degrees per frame
    glm::vec3 right{1.0f, 0.0f, 0.0f};    // world right, taken at construction

    void onEnable() override;
    void onDisable() override;
    void update() override;

    void selectToPlayHandler(void* sender, SelectToPlayEventArgs& args);
    void endRaceHandler(void* sender, EventArgs& args);
};

// The base of every racer on the road (the player's racer and the traffic): the start and end
// of a run, which the racer registry and the traffic route to each racer.
#pragma once

#include "engine/Engine.h"
#include "game/events/EventArgs.h"
#include "game/events/RaceFlowEventArgs.h"

class Character : public engine::Behaviour {
public:
    virtual void StartRunningHandler(void* sender, StartRaceEventArgs& args);
    virtual void EndRunningHandler(void* sender, EventArgs& args);
};

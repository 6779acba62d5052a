// A traffic racer's body animation: running, and a stumble when the player hits it from behind.
#pragma once

#include "engine/Engine.h"
#include "game/events/CollisionEventArgs.h"
#include "game/events/EventArgs.h"
#include "game/events/RaceFlowEventArgs.h"

class OpponentAnimation : public engine::Behaviour {
public:
    virtual void run(bool fade) = 0;
    virtual void enableHit() = 0;
    virtual void disableHit() = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;

    void onEnable() override;
    void onDisable() override;

    void opponentHitHandler(void* sender, OpponentHitEventArgs& args);
    void pauseHandler(void* sender, PauseEventArgs& args);
    void resumeHandler(void* sender, EventArgs& args);
};

// The racer's body animation, driven by the race: running, slipstreaming, a head-on hit, turbo,
// jumping, the slow-down at time-out and death. A model carries one of the two back-ends (the
// clip player or the state machine); this base follows the events and calls them.
#pragma once

#include "engine/Engine.h"
#include "game/events/CollisionEventArgs.h"
#include "game/events/EventArgs.h"
#include "game/events/RaceFlowEventArgs.h"

class PlayerAnimation : public engine::Behaviour {
public:
    virtual void run(bool fade) = 0;
    virtual void enableSlipSteam() = 0;
    virtual void disableSlipSteam() = 0;
    virtual void enableHit() = 0;
    virtual void disableHit() = 0;
    virtual void enableTurbo() = 0;
    virtual void disableTurbo() = 0;
    virtual void timeOut() = 0;
    virtual void dead() = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    virtual void jumpStart() = 0;
    virtual void jumpEnd() = 0;

    void onEnable() override;
    void onDisable() override;

    void startRaceHandler(void* sender, StartRaceEventArgs& args);
    void endRaceHandler(void* sender, EventArgs& args);
    void abortRaceTimeOutHandler(void* sender, EventArgs& args);
    void saveMeHandler(void* sender, EventArgs& args);
    void enableSlipSteamHandler(void* sender, EventArgs& args);
    void disableSlipSteamHandler(void* sender, EventArgs& args);
    void playerHitHandler(void* sender, PlayerHitEventArgs& args);
    void playerHitEndedHandler(void* sender, EventArgs& args);
    void enableTurboHandler(void* sender, EventArgs& args);
    void disableTurboHandler(void* sender, EventArgs& args);
    void raceTimeOutHandler(void* sender, EventArgs& args);
    void raceDeadHandler(void* sender, RaceDeadEventArgs& args);
    void deadEndHandler(void* sender, EventArgs& args);
    void pauseHandler(void* sender, PauseEventArgs& args);
    void resumeHandler(void* sender, EventArgs& args);
    void jumpStartHandler(void* sender, EventArgs& args);
    void jumpEndHandler(void* sender, EventArgs& args);
};

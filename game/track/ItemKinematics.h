// Moves a coin or turbo item forward with the traffic, slows it to rest when the time runs out
// and speeds it up again on a continue. Each item starts at the SpawnItem raised for it.
#pragma once

#include "engine/Engine.h"
#include "game/events/EventArgs.h"

class ItemKinematics : public engine::Behaviour {
public:
    static constexpr float smoothStep = 0.3f;      // speed change per frame while stopping or resuming
    static constexpr float restTolerance = 1e-3f;  // units per second: float drift of the steps

    bool running = false;
    bool smoothStopping = false;
    bool smoothResuming = false;
    float speed = 0.0f;  // world units per second along +z

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void lateUpdate() override;

    void spawnItemHandler(void* sender, EventArgs& args);
    void endRaceHandler(void* sender, EventArgs& args);
    void raceTimeOutHandler(void* sender, EventArgs& args);
    void abortRaceTimeOutHandler(void* sender, EventArgs& args);
    void saveMeHandler(void* sender, EventArgs& args);

private:
    void move();
    void stopWaitingForSpawnItem();

    // SpawnItem is subscribed from enabling until the item's own SpawnItem arrives or the item is
    // released, so that the one placed last is the one that starts and parked copies stay put.
    bool waitingForSpawnItem = false;
};

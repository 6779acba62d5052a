// Answers the lane questions of the race over the event bus: the neighbour of a lane, the lane of
// a newly spawned object, and, every frame, whether the traffic should be told to change lane.
#pragma once

#include "engine/Engine.h"
#include "game/events/EventArgs.h"
#include "game/events/LaneEventArgs.h"
#include "game/events/RaceFlowEventArgs.h"
#include "game/events/SpawnEventArgs.h"
#include "game/racers/Lane.h"
#include "game/types/InputAction.h"

class LaneManager : public engine::Behaviour {
public:
    bool opponentChangeLane = true;          // random traffic lane changes are ordered at all
    float opponentChangeLaneTimeMin = 3.0f;  // seconds of race time before an order can come
    float opponentChangeLaneTimeMax = 5.0f;  // seconds of race time after which one comes for certain
    int opponentChangeLaneOdds = 12;         // chance per frame, in thousandths, between the two
    float opponentChangeLaneTime = 0.0f;     // race time of the last order

    // The lane next to currentLane toward action; an edge, None or a foreign lane gives it back.
    static Lane* nextLane(Lane* currentLane, InputAction action);
    // One of the five lanes, each with a fifth of the chance.
    static Lane* chooseLane();
    static bool SameLane(const Lane& a, const Lane& b) { return Lane::SameLane(a, b); }
    static bool SameLane(const glm::vec3& a, const glm::vec3& b) { return Lane::SameLane(a, b); }
    static bool SameLane(const Lane& lane, const glm::vec3& position) {
        return Lane::SameLane(lane, position);
    }
    void onOpponentRandomChangeLane(Lane* lane);

    void onEnable() override;
    void onDisable() override;
    void update() override;

    void playerInputKeyHandler(void* sender, PlayerInputKeyEventArgs& args);
    void nextLaneHandler(void* sender, NextLaneEventArgs& args);
    void spawnFreeObjHandler(void* sender, SpawnFreeObjEventArgs& args);
    void startRaceHandler(void* sender, StartRaceEventArgs& args);
    void initializeOpponentHandler(void* sender, InitializeOpponentEventArgs& args);
};

// The lane manager's neighbour table, the spawn lane draw and the random traffic lane orders.
#include "game/racers/LaneManager.h"

#include "game/core/GameplayData.h"
#include "game/events/EventManager.h"
#include "game/racers/Player.h"

Lane* LaneManager::nextLane(Lane* currentLane, InputAction action) {
    const int index = Lane::IndexOf(currentLane);
    // Null and lanes outside the shared five have no index and are handed back as they came.
    if (index < 0) return currentLane;
    switch (action) {
        case InputAction::Left:
            // From Middle (index 2) a step left gives index 1, MiddleLeft. At index 0 the lane
            // itself comes back, so the racer is simply told to stay.
            return index > 0 ? Lane::At(index - 1) : currentLane;
        case InputAction::Right:
            return index < 4 ? Lane::At(index + 1) : currentLane;
        default:
            return currentLane;
    }
}

Lane* LaneManager::chooseLane() {
    // The upper bound is exclusive, so the draw gives 0 to 4 and At never returns null here.
    return Lane::At(engine::Random::range(0, 5));
}

void LaneManager::onOpponentRandomChangeLane(Lane* lane) {
    EventManager::OnOpponentRandomChangeLane(lane);
}

// Every subscription here needs its counterpart in onDisable, or the bus would go on calling a
// disabled manager.
void LaneManager::onEnable() {
    EventManager::PlayerInputKey.subscribe(this, &LaneManager::playerInputKeyHandler);
    EventManager::NextLane.subscribe(this, &LaneManager::nextLaneHandler);
    EventManager::SpawnFreeObj.subscribe(this, &LaneManager::spawnFreeObjHandler);
    EventManager::StartRace.subscribe(this, &LaneManager::startRaceHandler);
    EventManager::InitializeOpponent.subscribe(this, &LaneManager::initializeOpponentHandler);
}

void LaneManager::onDisable() {
    EventManager::PlayerInputKey.unsubscribe(this, &LaneManager::playerInputKeyHandler);
    EventManager::NextLane.unsubscribe(this, &LaneManager::nextLaneHandler);
    EventManager::SpawnFreeObj.unsubscribe(this, &LaneManager::spawnFreeObjHandler);
    EventManager::StartRace.unsubscribe(this, &LaneManager::startRaceHandler);
    EventManager::InitializeOpponent.unsubscribe(this, &LaneManager::initializeOpponentHandler);
}

void LaneManager::update() {
    if (!GameplayData::Playing() || GameplayData::Pause() || !opponentChangeLane) return;
    const float elapsed = GameplayData::RaceTime - opponentChangeLaneTime;
    const int r = engine::Random::range(0, 1000);  // drawn every such frame, needed or not
    // With the defaults nothing happens up to 3 s after the last order, then each frame has a
    // chance of 12 in 1000, and past 5 s the order comes regardless of the draw.
    if (elapsed > opponentChangeLaneTimeMax ||
        (elapsed > opponentChangeLaneTimeMin && r < opponentChangeLaneOdds)) {
        onOpponentRandomChangeLane(chooseLane());
        // The wait starts again whether or not an opponent accepted the order.
        opponentChangeLaneTime = GameplayData::RaceTime;
    }
}

void LaneManager::playerInputKeyHandler(void* /*sender*/, PlayerInputKeyEventArgs& args) {
    // Stepping from the target lane lets repeated inputs queue a further step mid-change.
    ::Player* player = GameplayData::Player;
    // Without a player, or before it has a lane, there is nothing to step from and the key press
    // is dropped.
    if (player == nullptr || player->NewLane() == nullptr) return;
    EventManager::OnPlayerChangeLane(nextLane(player->NewLane(), args.InputAction()));
}

void LaneManager::nextLaneHandler(void* /*sender*/, NextLaneEventArgs& args) {
    // The sender reads this answer from the same arguments once the event returns;
    // Character::onNextLane relies on that.
    args.setNewLane(nextLane(args.CurrentLane(), args.Action()));
}

void LaneManager::spawnFreeObjHandler(void* /*sender*/, SpawnFreeObjEventArgs& args) {
    args.setLaneIni(chooseLane());
}

void LaneManager::startRaceHandler(void* /*sender*/, StartRaceEventArgs& /*args*/) {
    // The wait for the first order is counted from zero on the race clock.
    opponentChangeLaneTime = 0.0f;
}

void LaneManager::initializeOpponentHandler(void* /*sender*/, InitializeOpponentEventArgs& args) {
    // Only the timing and the odds are taken here; Opponent takes the distance limits from the
    // same event.
    opponentChangeLaneTimeMin = args.TimeMin();
    opponentChangeLaneTimeMax = args.TimeMax();
    opponentChangeLaneOdds = args.Odds();
}

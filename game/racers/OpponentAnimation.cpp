/*
 * Turns race events into calls on the concrete animation: a hit from behind on this very object
 * starts the stumble, while pause and resume are passed straight on. Handlers are attached on
 * enable and detached on disable, so a handler added to one list must be added to the other.
 */
#include "game/racers/OpponentAnimation.h"

#include "game/events/EventManager.h"

void OpponentAnimation::onEnable() {
    EventManager::OpponentHit.subscribe(this, &OpponentAnimation::opponentHitHandler);
    EventManager::Pause.subscribe(this, &OpponentAnimation::pauseHandler);
    EventManager::Resume.subscribe(this, &OpponentAnimation::resumeHandler);
    // Each enabling starts the run again, with no fade asked for.
    run(false);
}

void OpponentAnimation::onDisable() {
    EventManager::OpponentHit.unsubscribe(this, &OpponentAnimation::opponentHitHandler);
    EventManager::Pause.unsubscribe(this, &OpponentAnimation::pauseHandler);
    EventManager::Resume.unsubscribe(this, &OpponentAnimation::resumeHandler);
}

void OpponentAnimation::opponentHitHandler(void*, OpponentHitEventArgs& args) {
    // Every opponent hears every hit; only the one hit from behind stumbles.
    if (args.BackHit() && args.MyTransform() != nullptr &&
        args.MyTransform()->instanceId() == transform().instanceId())
        enableHit();
}
void OpponentAnimation::pauseHandler(void*, PauseEventArgs&) {
    pause();
}
void OpponentAnimation::resumeHandler(void*, EventArgs&) {
    resume();
}

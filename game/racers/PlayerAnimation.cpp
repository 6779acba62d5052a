/*
 * Turns race events into animation calls for the player's racer while the component is enabled.
 * The handlers hold almost no logic: they pick which animation method an event leads to, and
 * several events share one. Player raises the hit and jump events, so their order here follows its
 * hit and jump sequence.
 */
#include "game/racers/PlayerAnimation.h"

#include "game/events/EventManager.h"

// Each subscription needs its counterpart in onDisable with the same handler. Add or remove them
// in pairs.
void PlayerAnimation::onEnable() {
    EventManager::StartRace.subscribe(this, &PlayerAnimation::startRaceHandler);
    EventManager::EndRace.subscribe(this, &PlayerAnimation::endRaceHandler);
    EventManager::AbortRaceTimeOut.subscribe(this, &PlayerAnimation::abortRaceTimeOutHandler);
    EventManager::SaveMe.subscribe(this, &PlayerAnimation::saveMeHandler);
    EventManager::EnableSlipSteam.subscribe(this, &PlayerAnimation::enableSlipSteamHandler);
    EventManager::DisableSlipSteam.subscribe(this, &PlayerAnimation::disableSlipSteamHandler);
    EventManager::PlayerHit.subscribe(this, &PlayerAnimation::playerHitHandler);
    EventManager::PlayerHitEnded.subscribe(this, &PlayerAnimation::playerHitEndedHandler);
    EventManager::EnableTurbo.subscribe(this, &PlayerAnimation::enableTurboHandler);
    EventManager::DisableTurbo.subscribe(this, &PlayerAnimation::disableTurboHandler);
    EventManager::RaceTimeOut.subscribe(this, &PlayerAnimation::raceTimeOutHandler);
    EventManager::RaceDead.subscribe(this, &PlayerAnimation::raceDeadHandler);
    EventManager::DeadEnd.subscribe(this, &PlayerAnimation::deadEndHandler);
    EventManager::Pause.subscribe(this, &PlayerAnimation::pauseHandler);
    EventManager::Resume.subscribe(this, &PlayerAnimation::resumeHandler);
    EventManager::JumpStart.subscribe(this, &PlayerAnimation::jumpStartHandler);
    EventManager::JumpEnd.subscribe(this, &PlayerAnimation::jumpEndHandler);
    // Events raised while the component was disabled are not seen here, so enabling starts from
    // the run animation.
    run(false);
}

// A handler left subscribed would still be called on a disabled component, and enabling it again
// would subscribe it a second time.
void PlayerAnimation::onDisable() {
    EventManager::StartRace.unsubscribe(this, &PlayerAnimation::startRaceHandler);
    EventManager::EndRace.unsubscribe(this, &PlayerAnimation::endRaceHandler);
    EventManager::AbortRaceTimeOut.unsubscribe(this, &PlayerAnimation::abortRaceTimeOutHandler);
    EventManager::SaveMe.unsubscribe(this, &PlayerAnimation::saveMeHandler);
    EventManager::EnableSlipSteam.unsubscribe(this, &PlayerAnimation::enableSlipSteamHandler);
    EventManager::DisableSlipSteam.unsubscribe(this, &PlayerAnimation::disableSlipSteamHandler);
    EventManager::PlayerHit.unsubscribe(this, &PlayerAnimation::playerHitHandler);
    EventManager::PlayerHitEnded.unsubscribe(this, &PlayerAnimation::playerHitEndedHandler);
    EventManager::EnableTurbo.unsubscribe(this, &PlayerAnimation::enableTurboHandler);
    EventManager::DisableTurbo.unsubscribe(this, &PlayerAnimation::disableTurboHandler);
    EventManager::RaceTimeOut.unsubscribe(this, &PlayerAnimation::raceTimeOutHandler);
    EventManager::RaceDead.unsubscribe(this, &PlayerAnimation::raceDeadHandler);
    EventManager::DeadEnd.unsubscribe(this, &PlayerAnimation::deadEndHandler);
    EventManager::Pause.unsubscribe(this, &PlayerAnimation::pauseHandler);
    EventManager::Resume.unsubscribe(this, &PlayerAnimation::resumeHandler);
    EventManager::JumpStart.unsubscribe(this, &PlayerAnimation::jumpStartHandler);
    EventManager::JumpEnd.unsubscribe(this, &PlayerAnimation::jumpEndHandler);
}

void PlayerAnimation::startRaceHandler(void*, StartRaceEventArgs&) {
    // An inactive racer is skipped; onEnable starts its run animation once it is enabled.
    if (gameObject().activeInHierarchy()) run(false);
}
void PlayerAnimation::endRaceHandler(void*, EventArgs&) {
    run(false);
}
// The race goes on after a time-out, so this replaces the animation started by timeOut.
void PlayerAnimation::abortRaceTimeOutHandler(void*, EventArgs&) {
    run(false);
}
void PlayerAnimation::saveMeHandler(void*, EventArgs&) {
    // The only run call here that passes true; the others pass false.
    run(true);
}
void PlayerAnimation::enableSlipSteamHandler(void*, EventArgs&) {
    enableSlipSteam();
}
void PlayerAnimation::disableSlipSteamHandler(void*, EventArgs&) {
    disableSlipSteam();
}
void PlayerAnimation::playerHitHandler(void*, PlayerHitEventArgs& args) {
    if (args.FrontHit()) enableHit();  // a side hit only nudges the racer
}
// Player::checkHitEnded raises this after HitDuration, and only after a front hit, so it matches
// the enableHit above.
void PlayerAnimation::playerHitEndedHandler(void*, EventArgs&) {
    disableHit();
}
void PlayerAnimation::enableTurboHandler(void*, EventArgs&) {
    enableTurbo();
}
void PlayerAnimation::disableTurboHandler(void*, EventArgs&) {
    disableTurbo();
}
void PlayerAnimation::raceTimeOutHandler(void*, EventArgs&) {
    timeOut();
}
void PlayerAnimation::raceDeadHandler(void*, RaceDeadEventArgs&) {
    dead();
}
// Shares dead with raceDeadHandler, so dead must accept being called again if both events come in
// one race.
void PlayerAnimation::deadEndHandler(void*, EventArgs&) {
    dead();
}
void PlayerAnimation::pauseHandler(void*, PauseEventArgs&) {
    pause();
}
void PlayerAnimation::resumeHandler(void*, EventArgs&) {
    resume();
}
// Comes from ramp jumps only, as Player raises no start for a landing bounce.
void PlayerAnimation::jumpStartHandler(void*, EventArgs&) {
    jumpStart();
}
// Can come more than once per jumpStart: a vehicle's landing raises it, and so does the end of the
// bounce that follows. A hit in the air raises it early.
void PlayerAnimation::jumpEndHandler(void*, EventArgs&) {
    jumpEnd();
}

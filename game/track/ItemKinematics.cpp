// Item motion modes: running at traffic speed, smooth stop at the time-out, smooth resume.
#include "game/track/ItemKinematics.h"

#include "game/core/GameplayData.h"
#include "game/events/EventManager.h"

// A pooled copy is enabled at each placing: it starts at rest, whatever it did in its last use,
// and waits for the SpawnItem of this placing. A parked copy listens to nothing, so the spawner's
// SpawnItem for one item cannot set the whole pool running.
void ItemKinematics::onEnable() {
    running = false;
    smoothStopping = false;
    smoothResuming = false;
    speed = 0.0f;
    if (!waitingForSpawnItem) EventManager::SpawnItem.subscribe(this, &ItemKinematics::spawnItemHandler);
    waitingForSpawnItem = true;
    EventManager::EndRace.subscribe(this, &ItemKinematics::endRaceHandler);
    EventManager::RaceTimeOut.subscribe(this, &ItemKinematics::raceTimeOutHandler);
    EventManager::AbortRaceTimeOut.subscribe(this, &ItemKinematics::abortRaceTimeOutHandler);
    EventManager::SaveMe.subscribe(this, &ItemKinematics::saveMeHandler);
}

void ItemKinematics::onDisable() {
    stopWaitingForSpawnItem();
    EventManager::EndRace.unsubscribe(this, &ItemKinematics::endRaceHandler);
    EventManager::RaceTimeOut.unsubscribe(this, &ItemKinematics::raceTimeOutHandler);
    EventManager::AbortRaceTimeOut.unsubscribe(this, &ItemKinematics::abortRaceTimeOutHandler);
    EventManager::SaveMe.unsubscribe(this, &ItemKinematics::saveMeHandler);
}

void ItemKinematics::onDestroy() {
    stopWaitingForSpawnItem();
}

void ItemKinematics::stopWaitingForSpawnItem() {
    if (waitingForSpawnItem) EventManager::SpawnItem.unsubscribe(this, &ItemKinematics::spawnItemHandler);
    waitingForSpawnItem = false;
}

void ItemKinematics::spawnItemHandler(void* /*sender*/, EventArgs& /*args*/) {
    stopWaitingForSpawnItem();
    speed = GameplayData::SpeedIniTraffic;
    running = true;
    smoothStopping = false;
    smoothResuming = false;
}

void ItemKinematics::endRaceHandler(void* /*sender*/, EventArgs& /*args*/) {
    running = false;
    smoothStopping = false;
    smoothResuming = false;
}

void ItemKinematics::raceTimeOutHandler(void* /*sender*/, EventArgs& /*args*/) {
    running = false;
    smoothStopping = true;
    smoothResuming = false;
}

void ItemKinematics::abortRaceTimeOutHandler(void* /*sender*/, EventArgs& /*args*/) {
    smoothResuming = true;
}

void ItemKinematics::saveMeHandler(void* /*sender*/, EventArgs& /*args*/) {
    smoothResuming = true;
}

// The steps of 0.3 are per frame, so the stop takes speed / 0.3 frames whatever the frame rate.
// A sum of float steps misses its target by a hair (30 - 100 x 0.3 is 3e-5, not 0), which would
// cost a whole extra frame; within restTolerance the target counts as reached.
void ItemKinematics::lateUpdate() {
    if (GameplayData::GameDirection == GameDirection::Static) return;
    if (!GameplayData::Playing() || GameplayData::Pause()) return;
    if (running) {
        move();
    } else if (smoothStopping) {
        speed -= smoothStep;
        if (speed <= restTolerance) {
            speed = 0.0f;
            smoothStopping = false;
        }
        move();
    } else if (smoothResuming) {
        speed += smoothStep;
        if (speed >= GameplayData::SpeedIniTraffic - restTolerance) {
            speed = GameplayData::SpeedIniTraffic;
            smoothResuming = false;
            running = true;
        }
        move();
    }
}

void ItemKinematics::move() {
    engine::Transform& t = transform();
    t.setPosition(t.position() + glm::vec3(0.0f, 0.0f, speed * engine::Time::deltaTime()));
}

// Moving a scenery prop along z with the player while the race is playing.
#include "game/track/AtrezoFollow.h"

#include "engine/core/Transform.h"
#include "game/core/GameplayData.h"
#include "game/racers/Player.h"

void AtrezoFollow::start() {
    myPos = posFromPlayer;
}

void AtrezoFollow::fixedUpdate() {
    if (!GameplayData::Playing() || GameplayData::Player == nullptr) return;
    myPos.z = posFromPlayer.z + GameplayData::Player->transform().position().z;
    transform().setPosition(myPos);
}

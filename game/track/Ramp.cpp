// The ramp's launch window and its reset once the player is past.
#include "game/track/Ramp.h"

#include "engine/physics/BoxCollider.h"
#include "game/core/GameplayData.h"
#include "game/events/EventManager.h"
#include "game/racers/Lane.h"
#include "game/racers/Player.h"

void Ramp::onEnable() {
    player = GameplayData::Player;
    myCollider = gameObject().getComponentInChildren<engine::BoxCollider>(true);
    reset();
}

glm::vec3 Ramp::frontPoint() const {
    if (myCollider == nullptr) return transform().position();
    const engine::Bounds box = myCollider->bounds();
    return box.center + glm::vec3(0.0f, 0.0f, box.extents.z);
}

glm::vec3 Ramp::backPoint() const {
    if (myCollider == nullptr) return transform().position();
    const engine::Bounds box = myCollider->bounds();
    return box.center - glm::vec3(0.0f, 0.0f, box.extents.z);
}

// Runs whatever the race state: a ramp on the road always launches the racer that meets it.
void Ramp::update() {
    if (player == nullptr) player = GameplayData::Player;
    if (player == nullptr) return;
    if (myCollider != nullptr && myCollider->enabled()) myFrontZ = frontPoint().z;
    if (playerBehind()) {
        startJump();
    } else if (jumping && myFrontZ - player->GetBackPos().z < 0.0f) {
        reset();
    }
}

// The window is open at both ends: d = 2 and d = -1 are outside it.
bool Ramp::playerBehind() const {
    const float d = backPoint().z - player->GetFrontPos().z;
    if (!(d > -1.0f && d < 2.0f) || jumping) return false;
    const glm::vec3 here = transform().position();
    const Lane* current = player->CurrentLane();
    if (current != nullptr && Lane::SameLane(*current, here)) return true;
    const Lane* entering = player->NewLane();
    return entering != nullptr && Lane::SameLane(*entering, here);
}

void Ramp::startJump() {
    jumping = true;
    if (myCollider != nullptr) myCollider->setEnabled(false);
    EventManager::OnJumpRamp();
}

void Ramp::reset() {
    jumping = false;
    if (myCollider != nullptr) myCollider->setEnabled(true);
}

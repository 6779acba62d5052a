// Checkpoint gate crossing, once per placement.
#include "game/track/CheckpointTrigger.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/events/EventManager.h"

void CheckpointTrigger::awake() {
    playerLayer = scene().getOrAddSystem<engine::PhysicsWorld>().layerFromName("Player");
    // Pools make many copies: say it once, not once per copy.
    static bool warned = false;
    if (playerLayer < 0 && !warned)
        engine::log().error("CheckpointTrigger: the scene has no physics layer named \"Player\"");
    warned = warned || playerLayer < 0;
}

void CheckpointTrigger::onEnable() {
    used = false;
}

void CheckpointTrigger::onTriggerEnter(engine::Collider& other) {
    if (!enabled() || used || !isPlayer(other)) return;
    used = true;
    EventManager::OnCheckpointCrossing();
}

// The racer's box may sit on a child of its body: the body's object counts too.
bool CheckpointTrigger::isPlayer(const engine::Collider& other) const {
    if (playerLayer < 0) return false;
    if (other.gameObject().layer() == playerLayer) return true;
    const engine::Rigidbody* body = other.attachedRigidbody();
    return body != nullptr && body->gameObject().layer() == playerLayer;
}

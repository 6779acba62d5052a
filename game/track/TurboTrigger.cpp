// Turbo item pickup.
#include "game/track/TurboTrigger.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/events/EventManager.h"

void TurboTrigger::awake() {
    playerLayer = scene().getOrAddSystem<engine::PhysicsWorld>().layerFromName("Player");
    // Pools make many copies: say it once, not once per copy.
    static bool warned = false;
    if (playerLayer < 0 && !warned)
        engine::log().error("TurboTrigger: the scene has no physics layer named \"Player\"");
    warned = warned || playerLayer < 0;
}

void TurboTrigger::onTriggerEnter(engine::Collider& other) {
    if (!enabled() || !isPlayer(other)) return;
    EventManager::OnTakeTurbo(&gameObject());
}

// The racer's box may sit on a child of its body: the body's object counts too.
bool TurboTrigger::isPlayer(const engine::Collider& other) const {
    if (playerLayer < 0) return false;
    if (other.gameObject().layer() == playerLayer) return true;
    const engine::Rigidbody* body = other.attachedRigidbody();
    return body != nullptr && body->gameObject().layer() == playerLayer;
}

// Coin pickup.
#include "game/track/CoinTrigger.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/events/EventManager.h"

void CoinTrigger::awake() {
    playerLayer = scene().getOrAddSystem<engine::PhysicsWorld>().layerFromName("Player");
    // Pools make many copies: say it once, not once per copy.
    static bool warned = false;
    if (playerLayer < 0 && !warned)
        engine::log().error("CoinTrigger: the scene has no physics layer named \"Player\"");
    warned = warned || playerLayer < 0;
}

// No guard against a second entry: the spawner releases the coin at its next release check.
void CoinTrigger::onTriggerEnter(engine::Collider& other) {
    if (!enabled() || !isPlayer(other)) return;
    EventManager::OnTakeCoin(&gameObject());
}

// The racer's box may sit on a child of its body: the body's object counts too.
bool CoinTrigger::isPlayer(const engine::Collider& other) const {
    if (playerLayer < 0) return false;
    if (other.gameObject().layer() == playerLayer) return true;
    const engine::Rigidbody* body = other.attachedRigidbody();
    return body != nullptr && body->gameObject().layer() == playerLayer;
}

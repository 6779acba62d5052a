#include "game/track/PlayerTrigger.h"

#include <set>
#include <string_view>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

void PlayerTrigger::awake() {
    playerLayer = scene().getOrAddSystem<engine::PhysicsWorld>().layerFromName("Player");
    // Pools make many copies: each kind of trigger says it once, not once per copy.
    static std::set<std::string_view> warned;
    if (playerLayer < 0 && warned.insert(componentName).second)
        engine::log().error("{}: the scene has no physics layer named \"Player\"", componentName);
}

void PlayerTrigger::onTriggerEnter(engine::Collider& other) {
    if (enabled() && isPlayer(other)) onPlayerEnter();
}

// The racer's box may sit on a child of its body: the body's object counts too.
bool PlayerTrigger::isPlayer(const engine::Collider& other) const {
    if (playerLayer < 0) return false;
    if (other.gameObject().layer() == playerLayer) return true;
    const engine::Rigidbody* body = other.attachedRigidbody();
    return body != nullptr && body->gameObject().layer() == playerLayer;
}

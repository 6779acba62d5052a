// The shot's flight along its own -Z (toward the player) and its hit.
#include "game/racers/Shot.h"

#include "game/core/GameplayData.h"
#include "game/events/EventManager.h"

void Shot::onEnable() {
    speed = glm::vec3(0.0f, 0.0f, engine::Random::range(speedMin, speedMax));
    flightTime = 0.0f;
}

void Shot::fixedUpdate() {
    // A paused race freezes the player, so it freezes the shots flying at it too.
    if (GameplayData::Pause()) return;
    const float dt = engine::Time::deltaTime();
    transform().translate(-speed * dt, engine::Space::Self);
    flightTime += dt;
    if (lifetime > 0.0f && flightTime >= lifetime) gameObject().setActive(false);
}

void Shot::onTriggerEnter(engine::Collider& /*other*/) {
    // The layers let only the player's racer into a shot; switched off, it cannot hit twice.
    if (!gameObject().activeInHierarchy()) return;
    EventManager::OnShotHitPlayer(&gameObject());
    gameObject().setActive(false);
}

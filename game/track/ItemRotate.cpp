// Item spin; a pooled item comes back unturned.
#include "game/track/ItemRotate.h"

// Turns the item by speed times the step's delta time, about its own axes, and puts the local
// rotation back to identity on enabling and disabling.
void ItemRotate::onEnable() {
    if (myTransform == nullptr) myTransform = &transform();
    myTransform->setLocalRotation(glm::quat(1, 0, 0, 0));
}

void ItemRotate::onDisable() {
    if (myTransform != nullptr) myTransform->setLocalRotation(glm::quat(1, 0, 0, 0));
}

void ItemRotate::fixedUpdate() {
    if (myTransform == nullptr) return;
    myTransform->rotate(speed * engine::Time::deltaTime(), engine::Space::Self);
}

// Spins a road item about its own axes, at a rate per axis, once per physics step.
#pragma once

#include <glm/vec3.hpp>

#include "engine/Engine.h"

class ItemRotate : public engine::Behaviour {
public:
    glm::vec3 speed{0.0f, 100.0f, 0.0f};       // degrees per second about x, y and z
    engine::Transform* myTransform = nullptr;  // the item's own frame, cached when first enabled

    void onEnable() override;
    void onDisable() override;
    void fixedUpdate() override;
};

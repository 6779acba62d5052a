// A jump ramp: launches the player (JumpRamp) when its front reaches the ramp's back in the
// ramp's lane, switching its own box off until the player has passed it.
#pragma once

#include "engine/Engine.h"

namespace engine {
class BoxCollider;
}
class Player;

class Ramp : public engine::Behaviour {
public:
    Player* player = nullptr;                   // the racing player, taken when the ramp is enabled
    bool jumping = false;                       // a jump from this ramp is under way
    engine::BoxCollider* myCollider = nullptr;  // the ramp's own box
    float myFrontZ = 0.0f;                      // z of the box's front face, refreshed while it is on

    void onEnable() override;
    void update() override;

    // The box's front point (centre + extent along z) and back point (centre - extent).
    glm::vec3 frontPoint() const;
    glm::vec3 backPoint() const;

private:
    bool playerBehind() const;
    void startJump();
    void reset();
};

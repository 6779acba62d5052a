// A scenery prop (skyline, clouds, far hills) that keeps a fixed distance ahead of the player
// along the road while its x and y stay where the scene put them.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

class AtrezoFollow : public engine::Component {
public:
    // World offset: x and y are the prop's fixed world x and y, z its distance from the player's z.
    glm::vec3 posFromPlayer{10.0f, 10.0f, 10.0f};

    const glm::vec3& MyPos() const { return myPos; }

    void start() override;
    void fixedUpdate() override;

private:
    glm::vec3 myPos{0.0f, 0.0f, 0.0f};  // the prop's current position
};

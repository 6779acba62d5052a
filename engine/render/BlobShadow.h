// A soft dark patch on the ground under its object: the racers' shadow. It sits on the
// object tagged "Shadow" so the game hides it by deactivating that object (in a jump). The
// same patch drawn additive with a colour makes a pool of light (headlights at night).
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <span>

#include "engine/core/Component.h"

namespace engine {

class BlobShadow : public Component {
public:
    BlobShadow() = default;
    BlobShadow(glm::vec2 footprint, float darkness) : size(footprint), opacity(darkness) {}

    glm::vec2 size{2.0f, 4.0f};  // world units across X and along Z
    float opacity = 0.55f;       // 0 to 1 at the centre
    float groundHeight = 0.0f;   // Y of the ground it is drawn on
    float fadeHeight = 4.0f;     // gone when the object is this high above the ground
    // A light pool instead of a shadow: this colour added to the ground (headlights, lamps).
    bool additive = false;
    glm::vec3 color{0.0f};

    static std::span<BlobShadow* const> all();

    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine

// Tweens the local position of its object: a widget slides in virtual pixels from its anchored
// place, with everything under it.
#pragma once

#include <glm/vec3.hpp>

#include "engine/ui/UITweener.h"

namespace engine {

class TweenPosition : public UITweener {
public:
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};

protected:
    void apply(float eased) override;
};

}  // namespace engine

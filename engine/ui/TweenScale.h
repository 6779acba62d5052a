// Tweens the local scale of its object: pops, pulses and shrinking counters.
#pragma once

#include <glm/vec3.hpp>

#include "engine/ui/UITweener.h"

namespace engine {

class TweenScale : public UITweener {
public:
    glm::vec3 from{1.0f};
    glm::vec3 to{1.0f};

protected:
    void apply(float eased) override;
};

}  // namespace engine

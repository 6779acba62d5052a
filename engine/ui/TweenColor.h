// Tweens the colour of the widget on its object (alpha included): fades, flashes, highlights.
#pragma once

#include <glm/vec4.hpp>

#include "engine/ui/UITweener.h"

namespace engine {

class TweenColor : public UITweener {
public:
    glm::vec4 from{1.0f};
    glm::vec4 to{1.0f};

protected:
    void apply(float eased) override;
};

}  // namespace engine

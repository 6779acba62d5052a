// The property writes of the three tweens.
#include <glm/common.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/TweenColor.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/TweenScale.h"
#include "engine/ui/UIWidget.h"

namespace engine {

void TweenColor::apply(float eased) {
    // The blend is not clamped, so an eased value outside 0 to 1 overshoots the ends. Without a
    // UIWidget on the object nothing is written.
    if (auto* widget = gameObject().getComponent<UIWidget>()) widget->color = glm::mix(from, to, eased);
}

void TweenPosition::apply(float eased) {
    // From 0 to 100, an eased 1.1 gives 110.
    transform().setLocalPosition(glm::mix(from, to, eased));
}

void TweenScale::apply(float eased) {
    transform().setLocalScale(glm::mix(from, to, eased));
}

}  // namespace engine

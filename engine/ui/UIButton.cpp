/*
 * Turns pointer and keyboard flags set from outside into a look, and a click into an action. Hit
 * tests convert screen pixels to virtual pixels through the widget's root, then compare them with
 * the widget's rect. Enabling and disabling keep the button in a shared registry, which is what
 * all() returns. Each late update writes the colour of the current state, so a colour set on the
 * target elsewhere lasts only until then.
 */
#include "engine/ui/UIButton.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/ComponentRegistry.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UIWidget.h"

namespace engine {

UIButton::State UIButton::state() const {
    // The order is the priority: a disabled button never looks pressed, and a press hides hover or
    // focus.
    if (!isEnabled) return State::Disabled;
    if (pressed) return State::Pressed;
    if (focused || hovered) return State::Hover;
    return State::Normal;
}

UIWidget* UIButton::widget() const {
    return gameObject().getComponent<UIWidget>();
}

bool UIButton::hitTest(glm::vec2 screenPixels, int screenWidth, int screenHeight) const {
    const UIWidget* w = widget();
    // A widget switched off but still in the hierarchy is invisible yet still takes presses.
    if (!w || !w->gameObject().activeInHierarchy()) return false;
    const UIRoot* r = w->root();
    // Without a root, screen pixels count as virtual pixels one to one.
    const glm::vec2 v = r ? r->screenToVirtual(screenPixels, screenWidth, screenHeight) : screenPixels;
    UIRect clip;
    // The clip is tested before the padding is added, so padding cannot reach outside a clipping
    // panel.
    if (w->clipRect(screenWidth, screenHeight, clip) && !clip.contains(v)) return false;
    UIRect area = w->rect(screenWidth, screenHeight);
    // A 100 by 40 rect with padding (10, 5) becomes 120 by 50 around the same centre.
    area = {area.x - hitPadding.x, area.y - hitPadding.y, area.width + 2.0f * hitPadding.x,
            area.height + 2.0f * hitPadding.y};
    return area.contains(v);
}

float UIButton::distanceToSprite(glm::vec2 screenPixels, int screenWidth, int screenHeight) const {
    const UIWidget* w = widget();
    if (!w) return 0.0f;
    const UIRoot* r = w->root();
    const glm::vec2 v = r ? r->screenToVirtual(screenPixels, screenWidth, screenHeight) : screenPixels;
    const UIRect area = w->rect(screenWidth, screenHeight);
    // Per axis, only the side the point lies beyond gives a positive value: for a rect from 10 to
    // 50, x = 4 gives max(6, 0, -46) = 6.
    const float dx = std::max({area.left() - v.x, 0.0f, v.x - area.right()});
    const float dy = std::max({area.bottom() - v.y, 0.0f, v.y - area.top()});
    return std::sqrt(dx * dx + dy * dy);
}

namespace {
UIButton::ClickListener& clickListener() {
    static UIButton::ClickListener listener;
    return listener;
}
}  // namespace

void UIButton::setClickListener(ClickListener listener) {
    clickListener() = std::move(listener);
}

bool UIButton::click() {
    if (!isEnabled || !isActiveAndEnabled()) return false;
    if (onClick) {
        // Told first: the action may leave this screen and disable the button.
        if (clickListener()) clickListener()(*this);
        onClick();
    }
    // An enabled button without an action still returns true, though the listener is not told.
    return true;
}

std::span<UIButton* const> UIButton::all() {
    return ComponentRegistry<UIButton>::all();
}

void UIButton::onEnable() {
    ComponentRegistry<UIButton>::add(this);
}

void UIButton::onDisable() {
    ComponentRegistry<UIButton>::remove(this);
    // Cleared so that a button enabled again does not come back pressed or highlighted.
    pressed = focused = hovered = false;
}

void UIButton::lateUpdate() {
    UIWidget* target = tweenTarget ? tweenTarget : widget();
    if (!target) return;
    switch (state()) {
        case State::Normal:
            target->color = defaultColor;
            break;
        case State::Hover:
            target->color = hoverColor;
            break;
        case State::Pressed:
            target->color = pressedColor;
            break;
        case State::Disabled:
            target->color = disabledColor;
            break;
    }
}

}  // namespace engine

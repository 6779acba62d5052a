/*
 * Tints a widget by the state of the button above it. Both classes look up their widget and button
 * once in awake and pass them to follow in every update.
 */
#include "game/ui/UILabelOnButton.h"

#include "engine/ui/UIButton.h"
#include "engine/ui/UIWidget.h"

namespace {

engine::UIButton* parentButton(const engine::GameObject& o) {
    // Looks one level up and no further; an object without a parent, or whose parent has no
    // button, gets null and keeps its colour.
    const engine::Transform* parent = o.transform().parent();
    return parent ? parent->gameObject().getComponent<engine::UIButton>() : nullptr;
}

void follow(engine::UIWidget* w, const engine::UIButton* button, const glm::vec4& disabled) {
    if (!w || !button) return;
    const glm::vec4 c = button->isEnabled ? glm::vec4(1.0f) : disabled;
    // Overwrites the whole colour each frame, alpha included, so a tint set elsewhere on the
    // widget does not last.
    w->color = glm::vec4(c.r, c.g, c.b, c.a);
}

}  // namespace

void UILabelOnButton::awake() {
    myLabel = gameObject().getComponent<engine::UIWidget>();
    myFriend = parentButton(gameObject());
}

void UILabelOnButton::update() {
    follow(myLabel, myFriend, disabledColor);
}

void UISpriteOnButton::awake() {
    mySprite = gameObject().getComponent<engine::UIWidget>();
    myFriend = parentButton(gameObject());
}

void UISpriteOnButton::update() {
    follow(mySprite, myFriend, disabledColor);
}

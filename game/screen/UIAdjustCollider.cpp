#include "game/screen/UIAdjustCollider.h"

#include "engine/ui/UIButton.h"
#include "engine/ui/UIWidget.h"

void UIAdjustCollider::awake() {
    myBelovedSprite = gameObject().getComponent<engine::UIWidget>();
    myBolevedCollider = gameObject().getComponent<engine::UIButton>();
}

void UIAdjustCollider::update() {
    if (!myBelovedSprite || !myBolevedCollider) return;
    // The touch area is the sprite's rect grown by the padding on each side.
    const glm::vec2 padding{static_cast<float>(addX) * 0.5f, static_cast<float>(addY) * 0.5f};
    if (myBolevedCollider->hitPadding != padding) myBolevedCollider->hitPadding = padding;
}

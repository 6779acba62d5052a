#include "engine/ui/UIWidget.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ComponentRegistry.h"
#include "engine/ui/UIRoot.h"

namespace engine {

void UIWidget::setAnchoredBox(glm::vec2 relative, glm::vec2 offset, glm::vec2 size) {
    leftAnchor = {relative.x, offset.x - size.x * 0.5f};
    rightAnchor = {relative.x, offset.x + size.x * 0.5f};
    bottomAnchor = {relative.y, offset.y - size.y * 0.5f};
    topAnchor = {relative.y, offset.y + size.y * 0.5f};
}

void UIWidget::stretch(float inset) {
    leftAnchor = {0.0f, inset};
    rightAnchor = {1.0f, -inset};
    bottomAnchor = {0.0f, inset};
    topAnchor = {1.0f, -inset};
}

UIRoot* UIWidget::root() const {
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto* r = t->gameObject().getComponent<UIRoot>()) return r;
    return nullptr;
}

UIWidget* UIWidget::parentWidget() const {
    for (const Transform* t = transform().parent(); t; t = t->parent()) {
        if (auto* w = t->gameObject().getComponent<UIWidget>()) return w;
        if (t->gameObject().getComponent<UIRoot>()) return nullptr;
    }
    return nullptr;
}

UIRect UIWidget::parentRect(int screenWidth, int screenHeight) const {
    if (const UIWidget* p = parentWidget()) return p->rect(screenWidth, screenHeight);
    if (const UIRoot* r = root()) return r->virtualRect(screenWidth, screenHeight);
    return {0.0f, 0.0f, static_cast<float>(screenWidth), static_cast<float>(screenHeight)};
}

UIRect UIWidget::rect(int screenWidth, int screenHeight) const {
    const UIRect p = parentRect(screenWidth, screenHeight);
    const float left = p.x + p.width * leftAnchor.relative + leftAnchor.absolute;
    const float right = p.x + p.width * rightAnchor.relative + rightAnchor.absolute;
    const float bottom = p.y + p.height * bottomAnchor.relative + bottomAnchor.absolute;
    const float top = p.y + p.height * topAnchor.relative + topAnchor.absolute;
    const Transform& t = transform();
    const glm::vec2 shift{t.localPosition().x, t.localPosition().y};
    const glm::vec2 scale{t.localScale().x, t.localScale().y};
    const glm::vec2 center = glm::vec2((left + right) * 0.5f, (bottom + top) * 0.5f) + shift;
    const glm::vec2 size = glm::vec2(right - left, top - bottom) * scale;
    return {center.x - size.x * 0.5f, center.y - size.y * 0.5f, size.x, size.y};
}

float UIWidget::accumulatedScale() const {
    float s = 1.0f;
    for (const Transform* t = &transform(); t; t = t->parent()) {
        s *= t->localScale().y;
        if (t->gameObject().getComponent<UIRoot>()) break;
    }
    return s;
}

glm::vec4 UIWidget::finalColor() const {
    glm::vec4 c = color;
    for (const UIWidget* p = parentWidget(); p; p = p->parentWidget())
        c.a *= p->color.a;
    return c;
}

bool UIWidget::containsScreenPoint(glm::vec2 pixels, int screenWidth, int screenHeight) const {
    const UIRoot* r = root();
    const glm::vec2 v = r ? r->screenToVirtual(pixels, screenHeight) : pixels;
    return rect(screenWidth, screenHeight).contains(v);
}

std::span<UIWidget* const> UIWidget::all() {
    return ComponentRegistry<UIWidget>::all();
}

void UIWidget::onEnable() {
    ComponentRegistry<UIWidget>::add(this);
}

void UIWidget::onDisable() {
    ComponentRegistry<UIWidget>::remove(this);
}

}  // namespace engine

/*
 * Lays widgets out by walking up the object tree: rect() asks for the parent's rect, which asks
 * for its own parent's, until a root or the bare screen size ends the chain. Hit tests, clipping
 * and the inherited alpha climb the same chain through parentWidget(). Each widget keeps its last
 * rect with the inputs it came from, so no caller has to announce a change.
 */
#include "engine/ui/UIWidget.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ComponentRegistry.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"

namespace engine {

// Both edges of an axis share one fraction, so the box keeps its size when the parent grows. An
// offset of 10 and a width of 100 give edges at -40 and +60. Any target the anchors had is
// dropped.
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
        // The widget is looked for before the root, so a widget on the root's own object still
        // counts as a parent.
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

namespace {
long layoutsMade = 0;
}

long UIWidget::layoutsMadeSoFar() {
    return layoutsMade;
}

UIRect UIWidget::rect(int screenWidth, int screenHeight) const {
    LayoutInputs in;
    in.parent = parentRect(screenWidth, screenHeight);
    // An edge that follows another widget measures from that widget's rect (a target of itself
    // would never end, so it reads as the parent).
    auto base = [&](const UIAnchor& a) {
        return a.target && a.target != this ? a.target->rect(screenWidth, screenHeight) : in.parent;
    };
    in.left = leftAnchor;
    in.right = rightAnchor;
    in.bottom = bottomAnchor;
    in.top = topAnchor;
    in.leftBase = base(leftAnchor);
    in.rightBase = base(rightAnchor);
    in.bottomBase = base(bottomAnchor);
    in.topBase = base(topAnchor);
    const Transform& t = transform();
    in.shift = {t.localPosition().x, t.localPosition().y};
    in.scale = {t.localScale().x, t.localScale().y};
    // The inputs are compared by value, so the ancestors and targets are still asked on each call;
    // only this widget's own arithmetic is saved.
    if (hasKeptRect && in == keptInputs) return keptRect;

    ++layoutsMade;
    const UIRect &l = in.leftBase, &r = in.rightBase, &b = in.bottomBase, &t0 = in.topBase;
    const float left = l.x + l.width * leftAnchor.relative + leftAnchor.absolute;
    const float right = r.x + r.width * rightAnchor.relative + rightAnchor.absolute;
    const float bottom = b.y + b.height * bottomAnchor.relative + bottomAnchor.absolute;
    const float top = t0.y + t0.height * topAnchor.relative + topAnchor.absolute;
    // Shift moves the centre and scale works about it: edges at 50 and 150 with scale 2 give x 0
    // and width 200. Children measure from this result, so they follow.
    const glm::vec2 center = glm::vec2((left + right) * 0.5f, (bottom + top) * 0.5f) + in.shift;
    const glm::vec2 size = glm::vec2(right - left, top - bottom) * in.scale;
    keptRect = {center.x - size.x * 0.5f, center.y - size.y * 0.5f, size.x, size.y};
    keptInputs = in;
    hasKeptRect = true;
    return keptRect;
}

float UIWidget::accumulatedScale() const {
    float s = 1.0f;
    for (const Transform* t = &transform(); t; t = t->parent()) {
        // Multiplied before the root test, so the root's own scale counts and whatever lies above
        // it does not. Only the y scale is used.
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
    // Without a root, pixels serve as virtual units, which matches the screen-sized rect
    // parentRect() falls back to.
    const glm::vec2 v = r ? r->screenToVirtual(pixels, screenWidth, screenHeight) : pixels;
    UIRect clip;
    if (clipRect(screenWidth, screenHeight, clip) && !clip.contains(v)) return false;
    return rect(screenWidth, screenHeight).contains(v);
}

// Starts at the parent, so a clipping panel is not cut by its own flag. `out` is left untouched
// when the result is false.
bool UIWidget::clipRect(int screenWidth, int screenHeight, UIRect& out) const {
    bool clipped = false;
    for (const UIWidget* p = parentWidget(); p; p = p->parentWidget()) {
        if (p->kind() != UIWidgetKind::Panel || !static_cast<const UIPanel*>(p)->clipping) continue;
        const UIRect r = p->rect(screenWidth, screenHeight);
        if (!clipped) {
            out = r;
            clipped = true;
            continue;
        }
        const float x0 = std::max(out.left(), r.left()), x1 = std::min(out.right(), r.right());
        const float y0 = std::max(out.bottom(), r.bottom()), y1 = std::min(out.top(), r.top());
        // Panels that do not overlap give an empty rect, not a negative one: 0..100 against
        // 150..200 has x0 150 and x1 100, so the width is 0.
        out = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    return clipped;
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

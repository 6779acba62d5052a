#include "engine/ui/UIEventSystem.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UIWidget.h"

namespace engine {
namespace {

// The button each finger pressed; null when the finger pressed none. Shared by the one system of
// the running scene and the game's touch rules that ask isClaimed.
std::array<UIButton*, UIEventSystem::maxFingers> pressedBy{};
UIButton* focus = nullptr;

bool validFinger(int fingerId) {
    return fingerId >= 0 && fingerId < UIEventSystem::maxFingers;
}

}  // namespace

UIEventSystem::~UIEventSystem() {
    pressedBy.fill(nullptr);
    focus = nullptr;
}

bool UIEventSystem::alive(const UIButton* button) {
    if (!button) return false;
    const auto list = UIButton::all();
    return std::find(list.begin(), list.end(), button) != list.end();
}

bool UIEventSystem::isClaimed(int fingerId) {
    return validFinger(fingerId) && pressedBy[static_cast<size_t>(fingerId)] != nullptr;
}

UIButton* UIEventSystem::focused() {
    return alive(focus) ? focus : nullptr;
}

UIButton* UIEventSystem::topmostAt(float x, float y, int screenWidth, int screenHeight) {
    // The deepest button wins; at the same depth, a press on a button's own rect beats one that only
    // lands in a neighbour's widened touch area, so touch margins never steal a press from a sprite,
    // and a press in the margins of two buttons goes to the nearer sprite: a finger between two
    // upgrade rows presses the row it is closer to.
    UIButton* best = nullptr;
    int bestDepth = 0;
    bool bestDirect = false;
    float bestDistance = 0.0f;
    for (UIButton* b : UIButton::all()) {
        const UIWidget* widget = b->widget();
        if (!widget || !b->hitTest({x, y}, screenWidth, screenHeight)) continue;
        const int depth = widget->depth;
        const bool direct = widget->containsScreenPoint({x, y}, screenWidth, screenHeight);
        const float distance = direct ? 0.0f : b->distanceToSprite({x, y}, screenWidth, screenHeight);
        // A later one of equal depth is drawn over, so it wins a tie of the same kind.
        const bool better = !best || depth > bestDepth ||
                            (depth == bestDepth && (direct ? true : !bestDirect && distance <= bestDistance));
        if (better) {
            best = b;
            bestDepth = depth;
            bestDirect = direct;
            bestDistance = distance;
        }
    }
    return best;
}

void UIEventSystem::setFocus(UIButton* button) {
    if (UIButton* old = focused()) old->setFocused(false);
    focus = button;
    if (button) button->setFocused(true);
}

const std::vector<UIButton*>& UIEventSystem::focusOrder(int screenWidth, int screenHeight) {
    ordered.clear();
    // Only buttons a click at their centre would reach: nothing in front covers them (a panel
    // opened over others blocks what lies beneath, for the keys as for the mouse).
    for (UIButton* b : UIButton::all()) {
        if (!b->isEnabled || !b->focusable || !b->widget() || !b->widget()->isActiveAndEnabled()) continue;
        const UIRoot* root = b->widget()->root();
        const float scale = root ? root->pixelScale(screenWidth, screenHeight) : 1.0f;
        const glm::vec2 center = b->widget()->rect(screenWidth, screenHeight).center() * scale;
        if (topmostAt(center.x, center.y, screenWidth, screenHeight) == b) ordered.push_back(b);
    }
    std::sort(ordered.begin(), ordered.end(), [&](const UIButton* a, const UIButton* b) {
        if (a->focusOrder != b->focusOrder) return a->focusOrder < b->focusOrder;
        const auto ca = a->widget()->rect(screenWidth, screenHeight).center();
        const auto cb = b->widget()->rect(screenWidth, screenHeight).center();
        if (ca.y != cb.y) return ca.y > cb.y;
        return ca.x < cb.x;
    });
    return ordered;
}

void UIEventSystem::moveFocus(int step) {
    const auto& list = focusOrder(Input::screenWidth(), Input::screenHeight());
    if (list.empty()) {
        setFocus(nullptr);
        return;
    }
    const auto at = std::find(list.begin(), list.end(), focused());
    if (at == list.end()) {
        setFocus(step >= 0 ? list.front() : list.back());
        return;
    }
    const int n = static_cast<int>(list.size());
    const int index = ((static_cast<int>(at - list.begin()) + step) % n + n) % n;
    setFocus(list[static_cast<size_t>(index)]);
}

void UIEventSystem::beforeUpdate() {
    const int w = Input::screenWidth(), h = Input::screenHeight();
    for (const Touch& t : Input::touches()) {
        if (!validFinger(t.fingerId)) continue;
        UIButton*& held = pressedBy[static_cast<size_t>(t.fingerId)];
        if (held && !alive(held)) held = nullptr;
        switch (t.phase) {
            case TouchPhase::Began:
                held = topmostAt(t.position.x, t.position.y, w, h);
                if (held) held->setPressed(held->isEnabled);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                if (held) held->setPressed(held->isEnabled && held->hitTest(t.position, w, h));
                break;
            case TouchPhase::Ended:
                if (held) {
                    held->setPressed(false);
                    if (held->hitTest(t.position, w, h)) held->click();
                }
                held = nullptr;
                break;
            case TouchPhase::Canceled:
                if (held) held->setPressed(false);
                held = nullptr;
                break;
        }
    }
    // A mouse over a button shows its hover look, pressed or not.
    glm::vec2 at;
    const bool hovering = Input::pointer(at);
    for (UIButton* b : UIButton::all())
        b->setHovered(hovering && b->hitTest(at, w, h));
    if (focus && !alive(focus)) focus = nullptr;
    if (focus && !focus->isEnabled) setFocus(nullptr);
    if (Input::getKeyDown(Key::Down) || Input::getKeyDown(Key::S)) moveFocus(1);
    if (Input::getKeyDown(Key::Up) || Input::getKeyDown(Key::W)) moveFocus(-1);
    if (Input::getKeyDown(Key::Enter) || Input::getKeyDown(Key::Space))
        if (UIButton* b = focused()) b->click();
}

}  // namespace engine

/*
 * Looks up the two tagged lights once in awake(), then drives them from one small state: the
 * chosen side, a lit phase and the time of the last toggle. blink() changes the side at once, and
 * update() flips the phase.
 */
#include "content/models/IndicatorLights.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace content {
namespace {

engine::GameObject* findTagged(engine::Transform& from, const char* tag) {
    for (engine::Transform* child : from.children()) {
        if (child->gameObject().compareTag(tag)) return &child->gameObject();
        if (engine::GameObject* found = findTagged(*child, tag)) return found;
    }
    return nullptr;
}

}  // namespace

void IndicatorLights::awake() {
    left = findTagged(transform(), "IndicatorLeft");
    right = findTagged(transform(), "IndicatorRight");
    show(left, false);
    show(right, false);
}

void IndicatorLights::show(engine::GameObject* light, bool on) {
    if (light && light->activeSelf() != on) light->setActive(on);
}

bool IndicatorLights::isLit(IndicatorSide which) const {
    return active == which && which != IndicatorSide::None && litPhase;
}

void IndicatorLights::blink(IndicatorSide side) {
    // Repeating the current side keeps its phase and timer, so a caller may ask every frame
    // without stopping the blinking.
    if (side == active) return;
    active = side;
    litPhase = side != IndicatorSide::None;
    toggledAt = engine::Time::time();
    show(left, isLit(IndicatorSide::Left));
    show(right, isLit(IndicatorSide::Right));
}

void IndicatorLights::update() {
    if (active == IndicatorSide::None) return;
    if (engine::Time::time() - toggledAt < blinkInterval) return;
    // Restarts from now, so a long frame causes one toggle and no burst of catching up.
    toggledAt = engine::Time::time();
    litPhase = !litPhase;
    show(left, isLit(IndicatorSide::Left));
    show(right, isLit(IndicatorSide::Right));
}

}  // namespace content

/*
 * Turns elapsed time into a progress of 0 to 1, eases it and hands it to apply(), where a subclass
 * writes its property. play() only sets the direction, the delay and the enabled state; the moving
 * is left to update(). Progress survives a change of direction, so a tween turned round halfway
 * goes back from where it stands.
 */
#include "engine/ui/UITweener.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"

namespace engine {

float easeValue(TweenEase ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case TweenEase::EaseIn:
            return t * t;
        case TweenEase::EaseOut:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case TweenEase::EaseInOut:
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case TweenEase::Linear:
            break;
    }
    return t;
}

void UITweener::ResetToBeginning() {
    progress = direction > 0 ? 0.0f : 1.0f;
    delayLeft = delay;
    apply(value());
}

void UITweener::play(bool forward) {
    direction = forward ? 1.0f : -1.0f;
    delayLeft = delay;
    setEnabled(true);
}

// The direction comes first, since ResetToBeginning() takes its starting end from it.
void UITweener::restart() {
    direction = 1.0f;
    ResetToBeginning();
    PlayForward();
}

void UITweener::sample(float f) {
    progress = std::clamp(f, 0.0f, 1.0f);
    apply(value());
}

void UITweener::update() {
    float dt = ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
    if (delayLeft > 0.0f) {
        // Time left over from the delay still moves the tween: 0.010 s of delay in a 0.016 s frame
        // leaves 0.006 s.
        const float used = std::min(delayLeft, dt);
        delayLeft -= used;
        dt -= used;
        if (dt <= 0.0f) return;
    }
    const float step = duration > 0.0f ? dt / duration : 1.0f;
    progress += direction * step;
    bool finished = false;
    switch (style) {
        case TweenStyle::Once:
            if (progress >= 1.0f || progress <= 0.0f) {
                progress = std::clamp(progress, 0.0f, 1.0f);
                finished = true;
            }
            break;
        case TweenStyle::Loop:
            // Keeps the overshoot: 1.25 becomes 0.25 and, in reverse, -0.25 becomes 0.75.
            if (progress > 1.0f || progress < 0.0f) progress -= std::floor(progress);
            break;
        case TweenStyle::PingPong:
            if (progress > 1.0f) {
                progress = 2.0f - progress;
                direction = -direction;
            } else if (progress < 0.0f) {
                progress = -progress;
                direction = -direction;
            }
            break;
    }
    apply(value());
    if (finished) {
        // Disabled before the call-back runs, so a call-back that plays the tween again leaves it
        // enabled.
        setEnabled(false);
        if (onFinished) onFinished();
    }
}

}  // namespace engine

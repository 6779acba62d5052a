// Animates one property of its object from a start value to an end value over a duration, after
// an optional delay, shaped by an easing curve, once, looping or back and forth. Playing forward
// runs the factor from 0 to 1, playing in reverse from 1 to 0; a tween that plays once stops at
// the end, disables itself and runs its finished call-back. The tween runs while it is enabled,
// on game time unless it ignores the time scale (so a frozen game still fades its menus).
#pragma once

#include <functional>

#include "engine/core/Component.h"

namespace engine {

enum class TweenStyle { Once, Loop, PingPong };
enum class TweenEase { Linear, EaseIn, EaseOut, EaseInOut };

// The eased value of a factor 0..1.
float easeValue(TweenEase ease, float factor);

class UITweener : public Behaviour {
public:
    float duration = 1.0f;  // seconds from start to end
    float delay = 0.0f;     // seconds before the first change, after each (re)start
    TweenStyle style = TweenStyle::Once;
    TweenEase ease = TweenEase::Linear;
    bool ignoreTimeScale = false;
    std::function<void()> onFinished;

    // The raw progress 0..1 and the eased one the property shows.
    float factor() const { return progress; }
    float value() const { return easeValue(ease, progress); }
    bool playsForward() const { return direction > 0; }

    // Back to the start of the current direction, with the delay to wait again; the property
    // shows the start value at once.
    void ResetToBeginning();
    void PlayForward() { play(true); }
    void PlayReverse() { play(false); }
    void play(bool forward);
    // Reset, then play forward: what the game means by restarting an animation.
    void restart();
    // Puts the property at a given progress without playing.
    void sample(float factor);

    void update() override;

protected:
    // Writes the property for an eased value (0: start, 1: end; may pass beyond for overshoots).
    virtual void apply(float eased) = 0;

private:
    float progress = 0.0f;
    float direction = 1.0f;
    float delayLeft = 0.0f;
};

}  // namespace engine

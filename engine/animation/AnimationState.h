// The playback state of one named clip in a clip player: its time, speed and blend weight.
// Game code changes speed, time and weight directly, as it would on any playing clip.
#pragma once

#include <memory>
#include <string>

#include "engine/animation/AnimationClip.h"

namespace engine {

class AnimationState {
public:
    AnimationState(std::string name, std::shared_ptr<AnimationClip> clip)
        : stateName(std::move(name)), clipData(std::move(clip)) {
        wrapMode = clipData->wrapMode();
    }

    const std::string& name() const { return stateName; }
    const AnimationClip& clip() const { return *clipData; }
    float length() const { return clipData->length(); }  // seconds at speed 1
    bool enabled() const { return playing; }

    // Playing time over the clip length: 0.5 halfway, past 1 once a looping clip went round.
    float normalizedTime() const { return time / length(); }
    void setNormalizedTime(float value) { time = value * length(); }

    float time = 0.0f;                   // seconds of clip time played; grows past the length when looping
    float speed = 1.0f;                  // 1 plays at the clip's own rate, 0 holds, below 0 plays backwards
    float weight = 0.0f;                 // blend weight, 0 to 1
    WrapMode wrapMode = WrapMode::Once;  // taken from the clip; may differ per player

private:
    friend class Animation;

    std::string stateName;
    std::shared_ptr<AnimationClip> clipData;
    bool playing = false;
    bool fading = false;
    float fadeTarget = 0.0f;
    float fadeRate = 0.0f;  // weight per second toward fadeTarget
};

}  // namespace engine

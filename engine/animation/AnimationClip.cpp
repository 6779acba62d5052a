// Clip data, time wrapping and keyframe interpolation.
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

// Holds the curves and sampler of a clip and answers two questions for its players: where in the
// clip a playing time falls, and what value a curve has there. wrapTime comes first and its result
// goes to evaluate, which relies on the key order that addCurve sets up. The constructor makes the
// length positive, written so that NaN is refused too.
AnimationClip::AnimationClip(std::string name, float length, WrapMode wrapMode)
    : clipName(std::move(name)), clipLength(length), wrap(wrapMode) {
    if (!(clipLength > 0.0f)) {
        log().error("Animation clip \"{}\": length {} s is not positive; one second is used", clipName,
                    length);
        clipLength = 1.0f;
    }
}

AnimationClip& AnimationClip::addCurve(std::string path, CurveProperty property, std::vector<Keyframe> keys) {
    if (keys.empty()) {
        log().error("Animation clip \"{}\": the curve on \"{}\" has no keys and is left out", clipName, path);
        return *this;
    }
    // evaluate searches by time and needs sorted keys. The stable sort keeps keys of equal time in
    // the given order, so such a pair makes a jump from the first value to the second.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    curveList.push_back({std::move(path), property, std::move(keys)});
    return *this;
}

AnimationClip& AnimationClip::setSampler(ClipSampler callback) {
    samplerCallback = std::move(callback);
    return *this;
}

float AnimationClip::wrapTime(float time, float length, WrapMode mode) {
    if (length <= 0.0f) return 0.0f;
    switch (mode) {
        case WrapMode::Loop: {
            const float t = std::fmod(time, length);
            // fmod keeps the sign of the time, so backward play needs the shift: -0.5 s in a 2 s
            // clip becomes 1.5 s.
            return t < 0.0f ? t + length : t;
        }
        case WrapMode::PingPong: {
            // One round trip is twice the length: in a 2 s clip, 3 s is on the way back and gives
            // 1 s.
            float t = std::fmod(std::fabs(time), 2.0f * length);
            return t > length ? 2.0f * length - t : t;
        }
        case WrapMode::Once:
        case WrapMode::ClampForever:
            break;
    }
    return std::clamp(time, 0.0f, length);
}

glm::vec3 AnimationClip::evaluate(const std::vector<Keyframe>& keys, float time) {
    if (keys.empty()) return glm::vec3(0.0f);
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const Keyframe& k) { return t < k.time; });
    // The two returns above leave a time strictly between the first and last key, so next is never
    // the beginning or the end. With keys at 1 s and 3 s, a time of 1.5 s goes a quarter of the
    // way.
    const auto previous = next - 1;
    const float span = next->time - previous->time;
    const float along = span > 0.0f ? (time - previous->time) / span : 1.0f;
    return previous->value + (next->value - previous->value) * along;
}

}  // namespace engine

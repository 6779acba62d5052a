// An animation clip: a length, a wrap mode, and what it moves: keyframed position, rotation and
// scale curves on the transforms below the animated object (by path), a sampling callback for
// procedural motion (a bounce, a wheel spin, a wing flap), or both.
#pragma once

#include <functional>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

namespace engine {

class Transform;

// How the playing time maps onto the clip once it runs past the end.
enum class WrapMode {
    Once,          // the clip stops at its end
    Loop,          // starts over
    PingPong,      // runs back and forth
    ClampForever,  // holds the last pose and keeps playing
};

enum class CurveProperty { Position, Rotation, Scale };  // local values; rotation keys in Euler degrees

struct Keyframe {
    float time;       // seconds into the clip
    glm::vec3 value;  // metres, degrees or scale factors
};

struct TransformCurve {
    std::string path;  // "Body/Wheel": child names from the animated object down; "" is the object
    CurveProperty property;
    std::vector<Keyframe> keys;  // sorted by time
};

// Called with the object being animated, the time into the clip (wrapped) and the clip's weight.
using ClipSampler = std::function<void(Transform& root, float clipTime, float weight)>;

class AnimationClip {
public:
    AnimationClip(std::string name, float length, WrapMode wrapMode = WrapMode::Once);

    const std::string& name() const { return clipName; }
    float length() const { return clipLength; }  // seconds at speed 1
    WrapMode wrapMode() const { return wrap; }
    void setWrapMode(WrapMode mode) { wrap = mode; }

    // Keys are linearly interpolated and held before the first and after the last. Rotation keys
    // are interpolated as Euler angles, so 0 to 360 degrees is one full turn.
    AnimationClip& addCurve(std::string path, CurveProperty property, std::vector<Keyframe> keys);
    AnimationClip& setSampler(ClipSampler callback);

    const std::vector<TransformCurve>& curves() const { return curveList; }
    const ClipSampler& sampler() const { return samplerCallback; }

    // Time into the clip at which a clip playing for `time` seconds is sampled.
    float wrapTime(float time) const { return wrapTime(time, clipLength, wrap); }
    static float wrapTime(float time, float length, WrapMode mode);
    static glm::vec3 evaluate(const std::vector<Keyframe>& keys, float time);

private:
    std::string clipName;
    float clipLength;
    WrapMode wrap;
    std::vector<TransformCurve> curveList;
    ClipSampler samplerCallback;
};

}  // namespace engine

// Blends the curves of several clips, each with a weight, onto the transforms below one object.
// Where the weights add up to less than 1 the rest is the pose the transform had when the
// mixer first met it; above 1 they are scaled down. Used by the clip player and the animator.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <unordered_map>
#include <vector>

#include "engine/animation/AnimationClip.h"

namespace engine {

class Transform;

class PoseMixer {
public:
    explicit PoseMixer(Transform& root) : root(&root) {}

    // Makes room for the clip's bindings and channels now, so that its first add() allocates
    // nothing; the curves are still bound to the transforms (and their rest pose read) at that add.
    void reserveFor(const AnimationClip& clip);

    void begin();
    // Adds a clip sampled at `clipTime` (already wrapped); a sampling callback runs right away.
    void add(const AnimationClip& clip, float clipTime, float weight);
    // Writes the blended values of every channel that received weight since begin().
    void apply();

private:
    struct Channel {
        Transform* target;
        CurveProperty property;
        glm::vec3 rest;     // position or scale before animation
        glm::quat restRot;  // rotation before animation
        glm::vec3 sum{0.0f};
        glm::vec4 rotSum{0.0f};
        float weight = 0.0f;
    };

    const std::vector<int>& bindingsFor(const AnimationClip& clip);
    int channelFor(const TransformCurve& curve, const AnimationClip& clip);

    Transform* root;
    std::vector<Channel> channels;
    std::unordered_map<const AnimationClip*, std::vector<int>> bindings;  // channel per curve, or -1
};

}  // namespace engine

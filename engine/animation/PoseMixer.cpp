// Channel binding (once per clip) and weighted blending. Rotations are summed as quaternions
// kept on one hemisphere and normalised, which is exact for two clips in a cross-fade.
#include "engine/animation/PoseMixer.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// Follows the path one name at a time: "Hips/Spine" looks up "Hips", then "Spine" from there. An
// empty path is the root itself, and a name that is not found ends the walk with null.
Transform* findPath(Transform& root, const std::string& path) {
    Transform* at = &root;
    size_t begin = 0;
    while (at && begin < path.size()) {
        size_t end = path.find('/', begin);
        if (end == std::string::npos) end = path.size();
        at = at->find(std::string_view(path).substr(begin, end - begin));
        begin = end + 1;
    }
    return at;
}

// Puts w last, whereas the glm::quat constructor used in apply() takes it first.
glm::vec4 asVec4(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}

}  // namespace

void PoseMixer::reserveFor(const AnimationClip& clip) {
    const size_t curves = clip.curves().size();
    bindings[&clip].reserve(curves);
    // Counts from the capacity, not the size, because channels are made later: reserving for 10
    // and then 5 curves before either is bound must leave room for 15.
    channels.reserve(channels.capacity() + curves);  // a curve makes at most one channel
}

// The result holds one channel index per curve, in curve order. Only a changed curve count causes
// a new binding, so a missing child is logged once per binding, not every frame, and stays -1 even
// if that child appears later.
const std::vector<int>& PoseMixer::bindingsFor(const AnimationClip& clip) {
    std::vector<int>& made = bindings[&clip];
    if (made.size() == clip.curves().size()) return made;
    made.clear();  // curves were added since: bind them all again
    made.reserve(clip.curves().size());
    for (const auto& curve : clip.curves())
        made.push_back(channelFor(curve, clip));
    return made;
}

int PoseMixer::channelFor(const TransformCurve& curve, const AnimationClip& clip) {
    Transform* target = findPath(*root, curve.path);
    if (!target) {
        log().warn("Animation clip \"{}\" on \"{}\": no child at \"{}\"", clip.name(),
                   root->gameObject().name(), curve.path);
        return -1;
    }
    // Clips that move the same property of the same transform must share a channel, or their
    // weights would never meet in one sum.
    for (size_t i = 0; i < channels.size(); ++i)
        if (channels[i].target == target && channels[i].property == curve.property)
            return static_cast<int>(i);
    // Read only when the channel is made, since later the transform holds animated values. For a
    // rotation channel `rest` goes unused and restRot serves instead.
    const glm::vec3 rest =
        curve.property == CurveProperty::Scale ? target->localScale() : target->localPosition();
    channels.push_back({target, curve.property, rest, target->localRotation()});
    return static_cast<int>(channels.size() - 1);
}

// Channels and their rest poses survive from frame to frame; only the sums restart, or old weights
// would pile up. A channel that then gets no weight is skipped by apply() and keeps its last
// written value.
void PoseMixer::begin() {
    for (auto& channel : channels) {
        channel.sum = glm::vec3(0.0f);
        channel.rotSum = glm::vec4(0.0f);
        channel.weight = 0.0f;
    }
}

void PoseMixer::add(const AnimationClip& clip, float clipTime, float weight) {
    if (weight <= 0.0f) return;
    if (clip.sampler()) clip.sampler()(*root, clipTime, weight);
    const auto& channelOf = bindingsFor(clip);
    const auto& curves = clip.curves();
    for (size_t i = 0; i < curves.size(); ++i) {
        if (channelOf[i] < 0) continue;
        Channel& channel = channels[static_cast<size_t>(channelOf[i])];
        const glm::vec3 value = AnimationClip::evaluate(curves[i].keys, clipTime);
        if (channel.property == CurveProperty::Rotation) {
            glm::vec4 q = asVec4(quatFromEuler(value));
            // q and -q are the same rotation but would cancel in a sum, so each is turned to the
            // side of the rest rotation first.
            if (glm::dot(q, asVec4(channel.restRot)) < 0.0f) q = -q;
            channel.rotSum += q * weight;
        } else {
            channel.sum += value * weight;
        }
        channel.weight += weight;
    }
}

void PoseMixer::apply() {
    for (auto& channel : channels) {
        if (channel.weight <= 0.0f) continue;
        // A weight of 0.6 takes 0.4 of the rest pose, for a total of 1. A weight of 1.5 takes none
        // and is divided by 1.5 below.
        const float rest = channel.weight < 1.0f ? 1.0f - channel.weight : 0.0f;
        const float total = channel.weight + rest;
        if (channel.property == CurveProperty::Rotation) {
            const glm::vec4 q = channel.rotSum + asVec4(channel.restRot) * rest;
            const float len = glm::length(q);
            // The division by length also takes care of weights above 1. If the rotations cancel
            // out completely there is no direction to normalise, and the transform is left as it
            // is.
            if (len > 0.0f)
                channel.target->setLocalRotation(glm::quat(q.w / len, q.x / len, q.y / len, q.z / len));
        } else {
            const glm::vec3 value = (channel.sum + channel.rest * rest) / total;
            if (channel.property == CurveProperty::Position)
                channel.target->setLocalPosition(value);
            else
                channel.target->setLocalScale(value);
        }
    }
}

}  // namespace engine

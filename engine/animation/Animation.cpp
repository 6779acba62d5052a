// Clip player: times and fades advance in game time; a clip that plays once is posed at its end
// in the frame it finishes, then stops.
#include "engine/animation/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

// Keeps one playback state per clip name and turns the playing ones into a single weighted pose.
// Calls such as play, crossFade, rewind and stop change only the times, weights and flags of the
// states; advance then moves them on by the frame's time and hands them to pose, which feeds the
// mixer. Transforms therefore follow a call at the next update or sample, not at once. The mixer
// is made on first use and dropped when a clip is replaced.
AnimationClip& Animation::addClip(const std::string& name, float length, WrapMode wrapMode) {
    auto clip = std::make_shared<AnimationClip>(name, length, wrapMode);
    AnimationClip& ref = *clip;
    addClip(std::move(clip), name);
    return ref;
}

void Animation::addClip(std::shared_ptr<AnimationClip> clip, const std::string& name) {
    if (!clip) return;
    const std::string key = name.empty() ? clip->name() : name;
    if (AnimationState* existing = state(key)) {
        log().warn("Animation on \"{}\": clip \"{}\" replaces one of the same name", this->name(), key);
        // The new state takes the old one's slot, so the default clip stays the first in the list.
        // It starts stopped, at speed 1, and pointers to the old state are no longer valid.
        for (auto& owned : states)
            if (owned.get() == existing) owned = std::make_unique<AnimationState>(key, std::move(clip));
        mixer.reset();  // its bindings name the old clip
        return;
    }
    states.push_back(std::make_unique<AnimationState>(key, std::move(clip)));
}

AnimationState* Animation::state(std::string_view name) {
    for (auto& s : states)
        if (s->name() == name) return s.get();
    return nullptr;
}

const AnimationState* Animation::state(std::string_view name) const {
    for (const auto& s : states)
        if (s->name() == name) return s.get();
    return nullptr;
}

AnimationState* Animation::find(std::string_view name, const char* action) {
    AnimationState* found = state(name);
    if (!found)
        log().warn("Animation on \"{}\" cannot {} \"{}\": no clip of that name", this->name(), action, name);
    return found;
}

// Speed and wrap mode survive a stop, so a clip set to play at double speed does so again next
// time.
void Animation::stopState(AnimationState& s) {
    s.playing = false;
    s.fading = false;
    s.weight = 0.0f;
    s.time = 0.0f;
}

bool Animation::play(std::string_view name) {
    AnimationState* target = find(name, "play");
    if (!target) return false;
    for (auto& s : states)
        if (s.get() != target) stopState(*s);
    if (!target->playing) target->time = 0.0f;
    target->playing = true;
    target->fading = false;
    target->weight = 1.0f;
    return true;
}

bool Animation::play() {
    if (states.empty()) return false;
    return play(states.front()->name());
}

bool Animation::crossFade(std::string_view name, float fadeLength) {
    if (fadeLength <= 0.0f) return play(name);
    AnimationState* target = find(name, "cross-fade to");
    if (!target) return false;
    for (auto& s : states) {
        if (s.get() == target || !s->playing) continue;
        s->fading = true;
        s->fadeTarget = 0.0f;
        // The rate starts from the current weight, so each clip reaches zero after the same time:
        // from 0.5 over 0.25 s it falls by 2 per second.
        s->fadeRate = s->weight / fadeLength;
    }
    // A target still playing, even one fading out, keeps its time and weight and turns back up
    // from there without a jump.
    if (!target->playing) {
        target->time = 0.0f;
        target->weight = 0.0f;
    }
    target->playing = true;
    target->fading = true;
    target->fadeTarget = 1.0f;
    target->fadeRate = (1.0f - target->weight) / fadeLength;
    return true;
}

void Animation::rewind(std::string_view name) {
    if (AnimationState* s = find(name, "rewind")) s->time = 0.0f;
}

void Animation::rewind() {
    for (auto& s : states)
        s->time = 0.0f;
}

void Animation::stop(std::string_view name) {
    if (AnimationState* s = find(name, "stop")) stopState(*s);
}

void Animation::stop() {
    for (auto& s : states)
        stopState(*s);
}

bool Animation::isPlaying(std::string_view name) const {
    const AnimationState* s = state(name);
    return s && s->playing;
}

// A clip fading out still counts as playing until its weight reaches zero.
bool Animation::isPlaying() const {
    return std::any_of(states.begin(), states.end(), [](const auto& s) { return s->playing; });
}

void Animation::start() {
    // A clip started before this point is left to run instead of being cut off by the default one.
    if (playAutomatically && !isPlaying()) play();
}

void Animation::update() {
    advance(Time::deltaTime());
}

void Animation::sample() {
    pose();
}

void Animation::advance(float dt) {
    AnimationState* endedOnce = nullptr;
    for (auto& owned : states) {
        AnimationState& s = *owned;
        if (!s.playing) continue;
        if (s.fading) {
            const float step = s.fadeRate * dt;
            // Landing on the target when it is within one step prevents overshoot. The zero rate
            // occurs when crossFade targets a clip already at full weight, and the fade then ends
            // here at once.
            if (std::fabs(s.fadeTarget - s.weight) <= step || s.fadeRate <= 0.0f) {
                s.weight = s.fadeTarget;
                s.fading = false;
                if (s.fadeTarget <= 0.0f) {
                    stopState(s);
                    continue;
                }
            } else {
                s.weight += s.fadeTarget > s.weight ? step : -step;
            }
        }
        s.time += dt * s.speed;
        if (s.wrapMode != WrapMode::Once) continue;
        const bool pastEnd = s.speed >= 0.0f ? s.time >= s.length() : s.time <= 0.0f;
        if (pastEnd) {
            // Pose the last frame now; more than one clip ending in one frame is rare and the
            // later ones simply stop.
            if (!endedOnce) {
                // Time is set exactly to the end, since a long frame may overshoot it: 1.05 s in a
                // 1 s clip is posed at 1 s.
                s.time = s.speed >= 0.0f ? s.length() : 0.0f;
                endedOnce = &s;
            } else {
                stopState(s);
            }
        }
    }
    pose(endedOnce);
    // This must follow pose, because stopState clears the weight and time that the last frame is
    // posed with.
    if (endedOnce) stopState(*endedOnce);
}

void Animation::reservePoses() {
    if (!mixer) mixer.emplace(transform());
    for (const auto& owned : states)
        mixer->reserveFor(*owned->clipData);
}

void Animation::pose(AnimationState* endedOnce) {
    if (!mixer) mixer.emplace(transform());
    mixer->begin();
    for (auto& owned : states) {
        AnimationState& s = *owned;
        if (!s.playing && &s != endedOnce) continue;
        // The state's own wrap mode is used, not the clip's, since players sharing a clip may wrap
        // it differently.
        mixer->add(*s.clipData, AnimationClip::wrapTime(s.time, s.length(), s.wrapMode), s.weight);
    }
    mixer->apply();
}

}  // namespace engine

// State machine steps: advance the states' times by the game time times the overall speed, move
// a running transition on, or else look for one transition that may fire (any-state ones first,
// then the current state's, in the order they were added), then pose the blend.
#include "engine/animation/Animator.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
// Gives currentStateName() something that outlives the call to refer to when the machine has no
// states.
const std::string noState;
}

// A state's index is its position in the vector and states are never removed, so an index stays
// good for the animator's life. A repeated name returns the first state's index; the new clip and
// speed are ignored.
int Animator::addState(std::string name, std::shared_ptr<AnimationClip> clip, float speed) {
    if (stateIndex(name) >= 0) {
        log().warn("Animator on \"{}\": a second state named \"{}\" is left out", this->name(), name);
        return stateIndex(name);
    }
    states.push_back({std::move(name), std::move(clip), speed});
    return static_cast<int>(states.size() - 1);
}

// Both states must already be added, since names are turned into indices here. The reference
// points into a vector, so finish setting the transition up before adding another, which may move
// it.
AnimatorTransition& Animator::addTransition(std::string_view from, std::string_view to) {
    AnimatorTransition made;
    made.from = from.empty() ? -1 : stateIndex(from);
    made.to = stateIndex(to);
    // An unknown source also yields -1, which would mean "any state", so it is told apart by the
    // name not being empty.
    if ((!from.empty() && made.from < 0) || made.to < 0) {
        log().error("Animator on \"{}\": transition \"{}\" -> \"{}\" names an unknown state and never fires",
                    this->name(), from, to);
        made.from = -2;  // matches no state
        made.to = 0;
    }
    transitions.push_back(std::move(made));
    return transitions.back();
}

// Adding a name again sets its value back to `initial` instead of making a second parameter.
void Animator::addBool(std::string name, bool initial) {
    for (auto& p : parameters)
        if (p.name == name) {
            p.value = initial;
            return;
        }
    parameters.push_back({std::move(name), initial});
}

// Matters only until a state is entered; afterwards the running state is left alone.
void Animator::setDefaultState(std::string_view name) {
    const int index = stateIndex(name);
    if (index < 0) {
        log().warn("Animator on \"{}\": no state \"{}\" to start in", this->name(), name);
        return;
    }
    defaultState = index;
}

int Animator::stateIndex(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

const Animator::Parameter* Animator::parameter(std::string_view name) const {
    for (const auto& p : parameters)
        if (p.name == name) return &p;
    return nullptr;
}

void Animator::setBool(std::string_view name, bool value) {
    for (auto& p : parameters) {
        if (p.name != name) continue;
        p.value = value;
        return;
    }
    log().warn("Animator on \"{}\" has no parameter \"{}\"", this->name(), name);
}

bool Animator::getBool(std::string_view name) const {
    const Parameter* p = parameter(name);
    return p && p->value;
}

// The name in the result is a view of the state's own string, so it should not be kept across
// addState(). A 2 s clip at speed -2 reports a length of 1 s; at speed 0 the plain clip length is
// given, which avoids dividing by zero.
AnimatorStateInfo Animator::infoOf(int index) const {
    if (index < 0 || index >= static_cast<int>(states.size())) return {};
    const State& s = states[static_cast<size_t>(index)];
    const float rate = std::fabs(s.speed);
    return {s.name, rate > 0.0f ? s.length() / rate : s.length(), s.normalizedTime(), s.speed,
            s.clip && s.clip->wrapMode() == WrapMode::Loop};
}

AnimatorStateInfo Animator::currentStateInfo() const {
    return infoOf(current >= 0 ? current : defaultState);
}

AnimatorStateInfo Animator::nextStateInfo() const {
    return infoOf(next);
}

const std::string& Animator::currentStateName() const {
    const int index = current >= 0 ? current : defaultState;
    return index < static_cast<int>(states.size()) ? states[static_cast<size_t>(index)].name : noState;
}

// Needs a valid index. It drops any running transition and sets only the clock, so the caller
// poses. Entering a 2 s clip at 0.5 puts its clock at 1 s.
void Animator::enter(int state, float normalizedTime) {
    current = state;
    next = -1;
    State& s = states[static_cast<size_t>(state)];
    s.time = normalizedTime * s.length();
    freshState = true;
}

// Poses at once rather than at the next update. Called before start(), it also keeps start() from
// entering the default state.
void Animator::play(std::string_view state, float normalizedTime) {
    const int index = stateIndex(state);
    if (index < 0) {
        log().warn("Animator on \"{}\" cannot play \"{}\": no state of that name", this->name(), state);
        return;
    }
    enter(index, normalizedTime);
    pose();
}

void Animator::start() {
    if (current < 0 && !states.empty()) enter(defaultState, 0.0f);
}

void Animator::update() {
    if (states.empty()) return;
    // Covers states that were added after start() found none.
    if (current < 0) enter(defaultState, 0.0f);
    advance(Time::deltaTime() * overallSpeed);
    pose();
}

// No conditions at all counts as holding. A condition on an unknown parameter fails even when it
// wants false.
bool Animator::conditionsHold(const AnimatorTransition& transition) const {
    for (const auto& condition : transition.conditions) {
        const Parameter* p = parameter(condition.parameter);
        if (!p || p->value != condition.value) return false;
    }
    return true;
}

bool Animator::exitTimeReached(const AnimatorTransition& transition, float before, float after) const {
    if (!transition.hasExitTime) return true;
    const float exit = transition.exitTime;
    // From 1 up, the exit time is a single crossing: with exit 1, going from 0.98 to 1.01 passes,
    // but the following step from 1.01 does not. A fresh state needs only to have reached it.
    if (exit >= 1.0f) return (freshState || before < exit) && after >= exit;
    // Below 1 the exit time comes round once per loop: the next one after `before`.
    const float first = freshState || before < exit ? exit : exit + std::floor(before - exit) + 1.0f;
    // With exit 0.25 and before 0.9, the floor is 0 and the next exit is 1.25. Standing exactly on
    // 2.25 gives 3.25, so one exit is not taken twice.
    return after >= first;
}

void Animator::begin(const AnimatorTransition& transition) {
    // A state cross-fading into itself would share one clock; it starts over at once instead.
    if (transition.duration <= 0.0f || transition.to == current) {
        enter(transition.to, 0.0f);
        return;
    }
    // `current` stays the source until the fade ends. The destination's clock may still hold the
    // time of an earlier visit, so it is reset.
    next = transition.to;
    states[static_cast<size_t>(next)].time = 0.0f;
    transitionTime = 0.0f;
    transitionDuration = transition.duration;
}

void Animator::advance(float dt) {
    // Speed 0 holds the machine as it is: no time passes, so nothing can fire either.
    if (dt == 0.0f) return;
    State& now = states[static_cast<size_t>(current)];
    const float before = now.normalizedTime();
    now.time += dt * now.speed;
    if (next >= 0) {
        State& to = states[static_cast<size_t>(next)];
        to.time += dt * to.speed;
        // The fade runs on overall time, not on either state's own speed, while both states'
        // clocks keep moving.
        transitionTime += dt;
        if (transitionTime >= transitionDuration) {
            current = next;
            next = -1;
            // The new state's clock has already run during the fade, so exit times it passed there
            // do not count as still ahead.
            freshState = false;
        }
        // A running fade is not interrupted by other transitions; the search resumes with the
        // update after it ends.
        return;
    }
    const float after = now.normalizedTime();
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& transition : transitions) {
            const bool anyState = transition.from == -1;
            if (pass == 0 ? !anyState : transition.from != current) continue;
            // Without this, an any-state transition would restart its own target for as long as
            // its conditions held.
            if (anyState && transition.to == current && !transition.canTransitionToSelf) continue;
            if (!conditionsHold(transition) || !exitTimeReached(transition, before, after)) continue;
            begin(transition);
            // At most one transition fires per step. begin() may have changed `current`, and
            // `before` and `after` belong to the old state.
            return;
        }
    }
    // Reached only when time passed and nothing fired, so a state held at speed 0 stays fresh.
    freshState = false;
}

void Animator::pose() {
    if (current < 0) return;
    if (!mixer) mixer.emplace(transform());
    mixer->begin();
    // 0.1 s into a 0.25 s fade gives 0.4: the source weighs 0.6 and the destination 0.4.
    const float blend = next >= 0 && transitionDuration > 0.0f ? transitionTime / transitionDuration : 0.0f;
    const auto add = [&](int index, float weight) {
        const State& s = states[static_cast<size_t>(index)];
        // State clocks run on unwrapped so that normalized time can count loops; wrapping happens
        // only for sampling. A state without a clip adds no weight, so its share falls to the rest
        // pose.
        if (s.clip) mixer->add(*s.clip, s.clip->wrapTime(s.time), weight);
    };
    add(current, 1.0f - blend);
    if (next >= 0) add(next, blend);
    mixer->apply();
}

}  // namespace engine

// The animation state machine: states that play clips, transitions steered by boolean
// parameters (optionally waiting for an exit time), cross-fades between the states' clips, and
// an overall speed (0 holds everything, transitions included). Advances in game time in update.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/PoseMixer.h"
#include "engine/core/Component.h"

namespace engine {

struct AnimatorCondition {
    std::string parameter;
    bool value = true;  // the transition wants the parameter to hold this value
};

struct AnimatorTransition {
    int from = -1;  // state index; -1: from any state
    int to = 0;
    std::vector<AnimatorCondition> conditions;  // all must hold
    float duration = 0.25f;                     // seconds of cross-fade; 0 switches at once
    bool hasExitTime = false;
    float exitTime = 1.0f;             // normalized time of the source state; below 1 it recurs every loop
    bool canTransitionToSelf = false;  // any-state transitions only

    AnimatorTransition& when(std::string parameter, bool value = true) {
        conditions.push_back({std::move(parameter), value});
        return *this;
    }
    AnimatorTransition& withDuration(float seconds) {
        duration = seconds;
        return *this;
    }
    AnimatorTransition& atExitTime(float normalized) {
        hasExitTime = true;
        exitTime = normalized;
        return *this;
    }
};

// What a state reports while the machine is in it.
struct AnimatorStateInfo {
    std::string_view name;
    float length = 0.0f;          // seconds the state's clip lasts at the state's speed
    float normalizedTime = 0.0f;  // past 1 once the clip went round (or held its end)
    float speed = 1.0f;           // the state's own speed
    bool loop = false;
};

class Animator : public Component {
public:
    // The first state added is the default one. A state without a clip lasts one second.
    int addState(std::string name, std::shared_ptr<AnimationClip> clip, float speed = 1.0f);
    AnimatorTransition& addTransition(std::string_view from, std::string_view to);  // from "" = any state
    void addBool(std::string name, bool initial = false);
    void setDefaultState(std::string_view name);
    int stateIndex(std::string_view name) const;  // -1 when unknown
    size_t stateCount() const { return states.size(); }

    // Unknown parameter names change nothing and log a line.
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;

    float speed() const { return overallSpeed; }
    void setSpeed(float value) { overallSpeed = value; }

    AnimatorStateInfo currentStateInfo() const;
    const std::string& currentStateName() const;
    bool isInState(std::string_view name) const { return currentStateName() == name; }
    bool isInTransition() const { return next >= 0; }
    AnimatorStateInfo nextStateInfo() const;  // during a transition; empty name otherwise

    // Jumps to a state at a normalized time, ending any transition.
    void play(std::string_view state, float normalizedTime = 0.0f);

    void start() override;
    void update() override;

private:
    struct State {
        std::string name;
        std::shared_ptr<AnimationClip> clip;
        float speed;
        float time = 0.0f;  // seconds of clip time
        float length() const { return clip ? clip->length() : 1.0f; }
        float normalizedTime() const { return time / length(); }
    };
    struct Parameter {
        std::string name;
        bool value;
    };

    void advance(float dt);
    bool conditionsHold(const AnimatorTransition& transition) const;
    bool exitTimeReached(const AnimatorTransition& transition, float before, float after) const;
    void begin(const AnimatorTransition& transition);
    void enter(int state, float normalizedTime);
    AnimatorStateInfo infoOf(int state) const;
    void pose();
    const Parameter* parameter(std::string_view name) const;

    std::vector<State> states;
    std::vector<AnimatorTransition> transitions;
    std::vector<Parameter> parameters;
    int defaultState = 0;
    int current = -1;  // -1 until the machine starts
    int next = -1;     // destination of the running transition, or -1
    float transitionTime = 0.0f;
    float transitionDuration = 0.0f;
    bool freshState = true;  // the current state was just entered: its exit times all lie ahead
    float overallSpeed = 1.0f;
    std::optional<PoseMixer> mixer;
};

}  // namespace engine

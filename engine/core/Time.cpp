/*
 * Holds one process-wide set of time figures that the static accessors read and the setters
 * adjust. Inside a fixed step, deltaTime() and time() switch to the fixed figures, so the same
 * calling code works in both loops. Nothing here advances time: the frame loop does so by writing
 * through state().
 */
#include "engine/core/Time.h"

#include <chrono>

namespace engine {

double SystemClock::now() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

Time::State& Time::state() {
    static State current;
    return current;
}

// Puts back every default, time scale and target frame rate included, so no setting carries over.
void Time::reset() {
    state() = State{};
}

float Time::deltaTime() {
    return state().inFixedStep ? state().fixedDeltaTime : state().deltaTime;
}
float Time::time() {
    return static_cast<float>(state().inFixedStep ? state().fixedTime : state().time);
}
float Time::unscaledDeltaTime() {
    return state().unscaledDeltaTime;
}
float Time::unscaledTime() {
    return static_cast<float>(state().unscaledTime);
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(state().realNow - state().realStart);
}
float Time::fixedDeltaTime() {
    return state().fixedDeltaTime;
}
// Zero, negative and NaN steps fail the comparison and leave the old step in place.
void Time::setFixedDeltaTime(float seconds) {
    if (seconds > 0.0f) state().fixedDeltaTime = seconds;
}
float Time::fixedTime() {
    return static_cast<float>(state().fixedTime);
}
float Time::timeScale() {
    return state().timeScale;
}
void Time::setTimeScale(float scale) {
    state().timeScale = scale < 0.0f ? 0.0f : scale;
}
float Time::maximumDeltaTime() {
    return state().maximumDeltaTime;
}
void Time::setMaximumDeltaTime(float seconds) {
    if (seconds > 0.0f) state().maximumDeltaTime = seconds;
}
int Time::frameCount() {
    return state().frameCount;
}
int Time::targetFrameRate() {
    return state().targetFrameRate;
}
void Time::setTargetFrameRate(int fps) {
    state().targetFrameRate = fps;
}
bool Time::inFixedTimeStep() {
    return state().inFixedStep;
}

}  // namespace engine

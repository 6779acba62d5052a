// Game time (scaled, frozen by a time scale of 0) and real time, read by the game through
// static accessors. The clock behind real time is injectable: tests and the headless mode
// run on a virtual clock and never wait for the wall.
#pragma once

#include <cstdint>

namespace engine {

// Source of real (unscaled) seconds since an arbitrary origin.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double now() const = 0;
};

class SystemClock final : public Clock {
public:
    double now() const override;
};

// A clock that moves only when told to.
class VirtualClock final : public Clock {
public:
    double now() const override { return seconds; }
    void advance(double delta) { seconds += delta; }

private:
    double seconds = 0.0;
};

class Time {
public:
    Time() = delete;

    static float deltaTime();  // the fixed step length inside fixed steps
    static float time();       // seconds of game time since the scene started
    static float unscaledDeltaTime();
    static float unscaledTime();
    static float realtimeSinceStartup();
    static float fixedDeltaTime();
    static void setFixedDeltaTime(float seconds);
    static float fixedTime();
    static float timeScale();
    static void setTimeScale(float scale);
    static float maximumDeltaTime();
    static void setMaximumDeltaTime(float seconds);
    static int frameCount();
    static int targetFrameRate();  // -1: as fast as the platform allows
    static void setTargetFrameRate(int fps);
    static bool inFixedTimeStep();

    // Driven by the scene's frame loop.
    struct State {
        double time = 0.0;
        double unscaledTime = 0.0;
        double fixedTime = 0.0;
        float deltaTime = 0.0f;
        float unscaledDeltaTime = 0.0f;
        float fixedDeltaTime = 0.02f;
        float timeScale = 1.0f;
        float maximumDeltaTime = 1.0f / 3.0f;
        double realStart = 0.0;
        double realNow = 0.0;
        int frameCount = 0;
        int targetFrameRate = -1;
        bool inFixedStep = false;
    };
    static State& state();
    static void reset();
};

}  // namespace engine

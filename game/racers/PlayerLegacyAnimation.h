// The clip-player back-end of the racer's animation: named clips ("Run", "SlipSteam", "Hit",
// "Turbo", "TimeOut", "Dead", "Jump") played at their own speeds with cross-fades, and a slow
// motion at time-out that winds the clip down frame by frame.
#pragma once

#include <string>

#include "engine/animation/Animation.h"
#include "game/racers/PlayerAnimation.h"

class PlayerLegacyAnimation : public PlayerAnimation {
public:
    engine::Animation* anim = nullptr;  // the model's clip player
    float runSpeed = 1.0f;              // "Run", and "SlipSteam" after a jump
    float slipSteamSpeed = 1.0f;
    float hitSpeed = 1.0f;
    float turboSpeed = 2.0f;
    float timeOutSpeedStart = 3.0f;   // the slow motion at time-out: from this speed...
    float timeOutSpeedEnd = 0.5f;     // ...down to this one...
    float timeOutSpeedDelta = 0.02f;  // ...by this much each frame
    float deadSpeed = 1.0f;
    float jumpSpeed = 1.0f;
    std::string currentAnim = "Run";  // the clip last started
    float resumeSpeed = 1.0f;         // speed of currentAnim saved at pause

    // The running clip's pace follows the racer: at paceReferenceSpeed (world units per second)
    // "Run" and "SlipSteam" play at their own speed, slower when the racer is slower and faster
    // (up to twice) when faster. 0 leaves the pace alone.
    float paceReferenceSpeed = 0.0f;

    void run(bool fade) override;
    void enableSlipSteam() override;
    void disableSlipSteam() override;
    void enableHit() override;
    void disableHit() override;
    void enableTurbo() override;
    void disableTurbo() override;
    void timeOut() override;
    void dead() override;
    void pause() override;
    void resume() override;
    void jumpStart() override;
    void jumpEnd() override;

    void update() override;
    bool isSlowMotionRunning() const;

private:
    bool playing(const char* clip) const;
    void setSpeed(const std::string& clip, float speed);
    float speedOf(const std::string& clip) const;
    void startClip(const char* clip, float speed);  // stops slow motion, cross-fades
    void stopSlowMotion();
    engine::Routine slowMotion(float start, float end, float delta);

    engine::RoutineHandle slowMotionRoutine;
    uint64_t hitEndCall = 0;
    float paceScale = 1.0f;  // the last pace applied to the running clip
};

// The state-machine back-end of the racer's animation: one boolean parameter true at a time
// ("run", "slipSteam", "hit", "turbo", "timeOut", "dead", "jump") steers the model's machine, and
// the time-out winds the machine's overall speed down.
#pragma once

#include <string>

#include "engine/animation/Animator.h"
#include "game/racers/PlayerAnimation.h"

class PlayerNodalAnimation : public PlayerAnimation {
public:
    static constexpr const char* runCondition = "run";
    static constexpr const char* slipSteamCondition = "slipSteam";
    static constexpr const char* hitCondition = "hit";
    static constexpr const char* turboCondition = "turbo";
    static constexpr const char* timeOutCondition = "timeOut";
    static constexpr const char* deadCondition = "dead";
    static constexpr const char* jumpCondition = "jump";

    engine::Animator* anim = nullptr;  // the model's state machine
    std::string lastCondition;         // the parameter last set true; empty before the first
    float resumeSpeed = 1.0f;          // overall speed saved at pause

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

    bool isSlowMotionRunning() const;

private:
    void setCondition(const char* condition);
    void stopSlowMotion();
    engine::Routine slowMotion(float start, float end, float delta);
    static bool racing();

    engine::RoutineHandle slowMotionRoutine;
};

// The state-machine back-end of a traffic racer: "run", and "hit" when it is hit from behind.
#pragma once

#include <string>

#include "engine/animation/Animator.h"
#include "game/racers/OpponentAnimation.h"

class OpponentNodalAnimation : public OpponentAnimation {
public:
    static constexpr const char* runCondition = "run";
    static constexpr const char* hitCondition = "hit";

    engine::Animator* anim = nullptr;
    std::string lastCondition;
    float resumeSpeed = 1.0f;

    void run(bool fade) override;
    void enableHit() override;
    void disableHit() override;
    void pause() override;
    void resume() override;

private:
    void setCondition(const char* condition);
};

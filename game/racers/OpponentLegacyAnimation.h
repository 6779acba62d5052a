// The clip-player back-end of a traffic racer: "Run", and "Hit" when it is hit from behind.
#pragma once

#include <string>

#include "engine/animation/Animation.h"
#include "game/racers/OpponentAnimation.h"

class OpponentLegacyAnimation : public OpponentAnimation {
public:
    engine::Animation* anim = nullptr;
    float runSpeed = 1.0f;
    float hitSpeed = 1.0f;
    std::string currentAnim = "Run";
    float resumeSpeed = 1.0f;

    void run(bool fade) override;
    void enableHit() override;
    void disableHit() override;
    void pause() override;
    void resume() override;

private:
    engine::AnimationState* stateOf(const std::string& clip) const;
};

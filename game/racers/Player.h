// The player's racer: the race events that the racer registry routes to the racing Player.
#pragma once

#include "game/events/BoostEventArgs.h"
#include "game/events/CollisionEventArgs.h"
#include "game/events/LaneEventArgs.h"
#include "game/events/TutorialEventArgs.h"
#include "game/racers/Character.h"

class Player : public Character {
public:
    void StartRunningHandler(void* sender, StartRaceEventArgs& args) override;
    void EndRunningHandler(void* sender, EventArgs& args) override;
    void initSpeed() override {}
    void updateTargetSpeed() override {}
    void updateKinematics() override {}
    void updateForward(glm::vec3& /*force*/) override {}
    void RaceTimeOutHandler(void* sender, EventArgs& args);
    void AbortRaceTimeOutHandler(void* sender, EventArgs& args);
    void SaveMeHandler(void* sender, EventArgs& args);
    void ChangeLaneHandler(void* sender, PlayerChangeLaneEventArgs& args);
    void PauseHandler(void* sender, PauseEventArgs& args);
    void ResumeHandler(void* sender, EventArgs& args);
    void StartTutorialStepHandler(void* sender, StartTutorialStepEventArgs& args);
    void StartTutorialHandler(void* sender, EventArgs& args);
    void EndTutorialHandler(void* sender, EventArgs& args);
    void ShotHitPlayerHandler(void* sender, ShotHitPlayerEventArgs& args);
    void JumpRampHandler(void* sender, EventArgs& args);
};

// The guided first race: steer left, steer right, two slipstreams and a turbo. In each of the
// first four steps it waits until the opponent the spawner placed for the step is close ahead,
// stops the racers and waits for the one input the step teaches; that input resumes the race and
// moves on. In the turbo step it waits for the turbo, lets it run with a closing count-down and
// ends, saving that the tutorial is done. The race clock stands still meanwhile (the race state
// runs the tutorial clock instead).
#pragma once

#include <glm/vec3.hpp>

#include "engine/Engine.h"
#include "game/events/EventArgs.h"
#include "game/events/LaneEventArgs.h"
#include "game/types/TutorialTypes.h"

namespace engine {
class BoxCollider;
}

class Tutorial : public engine::Behaviour {
public:
    float distFarStop_PlayerSlow_GameDirectionFW = 27.0f;
    float distFarStop_PlayerFast_GameDirectionFW = 32.0f;
    float distNearStop_PlayerSlow_GameDirectionFW = 17.0f;
    float distNearStop_PlayerFast_GameDirectionFW = 22.0f;
    float distFarStop_PlayerSlow_GameDirectionBW = 37.0f;
    float distFarStop_PlayerFast_GameDirectionBW = 42.0f;
    float distNearStop_PlayerSlow_GameDirectionBW = 27.0f;
    float distNearStop_PlayerFast_GameDirectionBW = 32.0f;
    float distFarStop_PlayerSlow_GameDirectionST = 32.0f;
    float distFarStop_PlayerFast_GameDirectionST = 37.0f;
    float distNearStop_PlayerSlow_GameDirectionST = 23.0f;
    float distNearStop_PlayerFast_GameDirectionST = 27.0f;
    float distFarStop_PlayerSlow = 0.0f, distFarStop_PlayerFast = 0.0f;
    float distNearStop_PlayerSlow = 0.0f, distNearStop_PlayerFast = 0.0f;
    glm::vec3 fw{0.0f, 0.0f, 1.0f};
    TutorialStep step = TutorialStep::None;
    TutorialState state = TutorialState::None;
    int opponentLayer = -1;
    int lastOpponentID = 0;
    float startEndingT = 0.0f;
    float endingDuration = 5.0f;
    float endingCountDownDuration = 2.0f;
    bool countDown = false;
    engine::BoxCollider* playerCol = nullptr;

    // The input a waiting state takes; None while no input is awaited.
    static TutorialState awaitedState(TutorialStep step);

    void start() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

    void startTutorialHandler(void* sender, EventArgs& args);
    void playerInputKeyHandler(void* sender, PlayerInputKeyEventArgs& args);

    void setStepLeft();
    void setStepRight();
    void setStepSlipStream1();
    void setStepSlipStream2();
    void setStepTurbo();

private:
    void enterStep(TutorialStep next, const char* action, const char* label);
    void setState(TutorialState next);
    bool reachedOpponent();
    void advance();
    void endTutorial();
    engine::Routine advanceAtEndOfFrame();
};

// Putting the shared race state back to the values the program starts with.
#include "game/core/GameplayData.h"

void GameplayData::reset() {
    Setup = {};
    Progress = {};
    GameplayState = RaceState::Offgame;
    CheckpointIni = 0.0f;
    CheckpointEnd = 0.0f;
    TutorialActive = false;
    TutorialStep = ::TutorialStep::None;
}

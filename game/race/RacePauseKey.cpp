#include "game/race/RacePauseKey.h"

#include "game/core/GameplayData.h"
#include "game/race/Gameplay.h"

void RacePauseKey::update() {
    using State = RaceState;
    // Something else moved the race on (it ended, or another pause let go): the key holds nothing.
    if (pausedByKey && GameplayData::GameplayState != State::Pause) pausedByKey = false;
    if (gameplay == nullptr || !engine::Input::getKeyDown(key)) return;
    if (pausedByKey) {
        pausedByKey = false;
        gameplay->Resume();
        return;
    }
    // Only a race that runs can be paused: not the tutorial's guided start, not the grace, the
    // save-me offer or the score, and not another pause.
    if (GameplayData::GameplayState != State::Racing || GameplayData::TutorialActive) return;
    gameplay->Pause();
    pausedByKey = true;
}

// Steps and input states of the guided first race (the game's Tutorial.TutorialStep and
// Tutorial.TutorialState). They live here, beside the bus, because the tutorial events, GameplayData
// and the racers all carry them.
#pragma once

#include <cstdint>

enum class TutorialStep : int32_t {
    None = -1,
    Left = 0,
    Right = 1,
    SlipStream1 = 2,
    SlipStream2 = 3,
    Turbo = 4
};

enum class TutorialState : int32_t {
    None = -1,
    BlockInput = 0,
    WaitInputLeft = 1,
    WaitInputRight = 2,
    WaitInputLeftOrRight = 3,
    FreeInput = 4,
};

// The states of a race, as the state machine (Gameplay::State) and every reader of GameplayData
// know them. "Playing" means any state but Offgame.
#pragma once

#include <cstdint>

enum class RaceState : int32_t { Offgame = 0, Racing = 1, Pause = 2, TimeOut = 3, Dead = 4, DeadEnd = 5 };

// The kinds of pooled road objects the spawner asks the pools for.
#pragma once

#include <cstdint>

enum class PoolObjType : int32_t {
    None = 0,
    Turbo = 1,
    Checkpoint = 2,
    Opponent = 3,
    Coin = 4,
    Opponent_Slow = 5,
    Ramp = 6,
    RampCoin = 7,
};

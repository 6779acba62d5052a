// One entry of the spawn schedule: which kind it places, how it ranks against the other kinds,
// and the spacing between its placements, which every checkpoint moves towards an end range.
#pragma once

#include <cstdint>

#include "game/types/PoolObjType.h"

struct SpawnObj {
    SpawnObj() = default;
    SpawnObj(PoolObjType type, int32_t priority, bool ignore, float startDistMin_F, float startDistMax_F,
             float endDistMin_F, float endDistMax_F, float distDelta_F, float startDistMin_BS,
             float startDistMax_BS, float endDistMin_BS, float endDistMax_BS, float distDelta_BS);

    // The values for this build's direction: the _F set when racing forward, the _BS set for
    // backward and static games.
    float StartDistMin() const;
    float StartDistMax() const;
    float EndDistMin() const;
    float EndDistMax() const;
    float DistDelta() const;
    int32_t Priority() const { return priority; }
    float NextSpawnPos() const { return nextSpawnPos; }

    PoolObjType type = PoolObjType::None;
    int32_t priority = 0;  // higher wins among entries due at once; 0 or more
    bool ignore = false;   // placed only as part of another placement (ramp coins, tutorial)
    // Spacing in world units of road between placements, forward games.
    float startDistMin_F = 0.0f;
    float startDistMax_F = 0.0f;
    float endDistMin_F = 0.0f;
    float endDistMax_F = 0.0f;
    float distDelta_F = 0.0f;  // change of both bounds at each checkpoint
    // The same for backward and static games.
    float startDistMin_BS = 0.0f;
    float startDistMax_BS = 0.0f;
    float endDistMin_BS = 0.0f;
    float endDistMax_BS = 0.0f;
    float distDelta_BS = 0.0f;
    // The current spacing range and the player z at which the entry falls due.
    float distMin = 0.0f;
    float distMax = 0.0f;
    float nextSpawnPos = 0.0f;
};

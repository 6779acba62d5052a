// The spawner: places traffic, turbo items, coin patterns, ramps with their coins and checkpoint
// gates ahead of the player by schedule, releases them behind it, steps the difficulty at every
// checkpoint and lays the fixed sets of the tutorial steps.
#pragma once

#include <cstddef>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/Engine.h"
#include "game/events/BoostEventArgs.h"
#include "game/events/CollisionEventArgs.h"
#include "game/events/RaceFlowEventArgs.h"
#include "game/events/SpawnEventArgs.h"
#include "game/events/TutorialEventArgs.h"
#include "game/track/SpawnObj.h"
#include "game/track/SpawnPattern.h"

class Lane;
class PoolObj;

class SpawnManager : public engine::Behaviour {
public:
    // Scene data: the schedule (its order breaks priority ties) and the coin patterns.
    std::vector<SpawnObj> spawnList;
    std::vector<SpawnPattern> patternList;
    glm::vec3 defaultPos{-1000.0f, -1000.0f, -1000.0f};  // where released objects are parked
    float spawnDist = 100.0f;           // world units ahead of the player where objects are placed
    bool ignoreSpawn = false;           // true: the schedule is held (death, tutorial steps)
    float checkpointEndOffset = 10.0f;  // added to the expected next gate for the HUD's distance bar

    // Read-only views for the HUD, tools and tests.
    float LastSpawnPos() const { return lastSpawnPos; }
    const std::vector<PoolObj*>& SpawnedObjs() const { return spawnedObjs; }
    const std::vector<engine::GameObject*>& ForceReleaseObjs() const { return forceReleaseObjs; }
    // Indices into spawnList of the Checkpoint entries.
    const std::vector<size_t>& CheckpointList() const { return checkpointList; }

    // Takes a new schedule and rebuilds checkpointList (the scene builder's way to set it after
    // the component is enabled).
    void setSpawnList(std::vector<SpawnObj> list);
    // The pattern a uniform draw r in [0, 100] picks: the first whose odds, added to the odds of
    // the patterns before it, reach r; the last one when none does; null when there is none.
    const SpawnPattern* patternForDraw(float r) const;
    // The first entry of a kind in spawnList, or null.
    SpawnObj* getSpawnObj(PoolObjType type);

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void fixedUpdate() override;
    void update() override;

    void startRaceHandler(void* sender, StartRaceEventArgs& args);
    void endRaceHandler(void* sender, EventArgs& args);
    void checkpointCrossingHandler(void* sender, EventArgs& args);
    void takeTurboHandler(void* sender, TakeTurboEventArgs& args);
    void takeCoinHandler(void* sender, TakeCoinEventArgs& args);
    void raceDeadHandler(void* sender, RaceDeadEventArgs& args);
    void saveMeHandler(void* sender, EventArgs& args);
    void startTutorialStepHandler(void* sender, StartTutorialStepEventArgs& args);
    void endTutorialHandler(void* sender, EventArgs& args);
    void opponentExplosionHandler(void* sender, OpponentExplosionEventArgs& args);
    void initializeSpawnHandler(void* sender, InitializeSpawnEventArgs& args);

private:
    void rebuildCheckpointList();
    // One schedule step (a physics step while racing).
    void checkSpawn();
    bool canSpawn(float spawnPos) const;
    void spawnPattern(SpawnObj& entry, float spawnPos);
    const SpawnPattern* getRandomPattern() const;
    void spawnRamp(SpawnObj& entry, float spawnPos);
    // Places one object of the entry's kind; the lane used, or null when nothing was placed.
    // lastPos receives pos when the object was placed.
    Lane* spawn(SpawnObj& entry, float spawnPos, float spawnHeight, float& lastPos, Lane* forceSpawnLane);
    void updateCheckpointDistance();
    void updateDifficulty();
    void initAfterIgnore();
    // Once per frame while racing: releases what is behind, taken or, in turbo, turbo items.
    void checkRelease();
    void release(PoolObj& pobj);
    void forgetForced(const engine::GameObject* obj);
    void releaseWhere(bool (*test)(const PoolObj&));
    engine::Routine checkpointDistanceNextFrame();
    engine::Routine releaseExploded(int objectId);

    float playerZ() const;
    static float randomSpacing(const SpawnObj& entry);
    static bool rampsOn();

    std::vector<size_t> checkpointList;
    std::vector<SpawnObj*> wantToSpawn;                 // scratch of one schedule step; capacity kept
    std::vector<PoolObj*> spawnedObjs;                  // on the road, in placing order
    std::vector<engine::GameObject*> forceReleaseObjs;  // taken by the player, released next frame
    float lastSpawnPos = 0.0f;  // z of the last placement, carried forward at traffic speed
    bool warnedNoPatterns = false;
};

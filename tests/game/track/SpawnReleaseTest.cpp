// What leaves the road and when: objects left behind, taken through real trigger volumes, blown
// up, cleared by a continue or by the end of the race; death holding the schedule; the race
// start; and the fixed placements of the tutorial steps.
#include <gtest/gtest.h>

#include "SpawnFixture.h"

namespace {

using spawn_test::entry;
using spawn_test::SpawnFixture;

// Released copies are expected at exactly this position, which lies far behind and beside the
// road.
const glm::vec3 parkedObject{-1000.0f, -1000.0f, -1000.0f};

// The tests lay objects through the real spawner and then move the player, raise events or change
// the race state, checking both the spawner's lists and the Free flag of the pooled copy.
class SpawnReleaseTest : public SpawnFixture {
protected:
    // One opponent laid at z + 100 by a spawner whose only entry is due at once and then never.
    PoolObj& layOpponent() {
        // A spacing of -10 is already behind the start at z 0, so the first step lays the opponent
        // at 100. The checkpoint at a million units is never reached.
        makeSpawner(
            {entry(PoolObjType::Opponent, 0, -10, -10), entry(PoolObjType::Checkpoint, 1, 1e6f, 1e6f)});
        startRace();
        steps(1);
        // This has to come after the step above. Earlier, it would stop the opponent from being
        // laid at all; left out, the short spacing could lay a second one.
        spawner->spawnList[0].nextSpawnPos = 1e6f;
        // The vector is a temporary, but the reference is to the pooled object it points at and so
        // stays valid. Should nothing have been laid, at(0) throws instead of returning a bad
        // reference.
        return *placed(PoolObjType::Opponent).at(0);
    }
};

TEST_F(SpawnReleaseTest, AnObjectIsReleasedOnceThePlayerIsMoreThan25UnitsPastIt) {
    PoolObj& opponent = layOpponent();
    // The opponent was laid at 100 and has no component that moves it, so 125 is the limit itself.
    // The pair 125 and 125.5 shows that the comparison is strict.
    setZ(125.0f);  // exactly 25 past
    steps(1);
    EXPECT_FALSE(opponent.Free());
    setZ(125.5f);
    steps(1);
    EXPECT_TRUE(opponent.Free());
    EXPECT_FALSE(opponent.Obj()->activeSelf());
    EXPECT_EQ(opponent.Obj()->transform().position(), parkedObject);
    EXPECT_TRUE(spawner->SpawnedObjs().empty());
    ASSERT_EQ(recorder->count("ReleaseObj"), 1);
    EXPECT_EQ(recorder->notes.back().what, &opponent);
}

TEST_F(SpawnReleaseTest, ACoinDrivenThroughTwiceIsTakenTwiceAndReleasedOnce) {
    makeSpawner({entry(PoolObjType::Coin, 0, -10, -10)},
                {{"One", 100, {{0, PatternElement::LaneID::Middle}}}});
    startRace();
    steps(1);
    spawner->spawnList[0].nextSpawnPos = 1e6f;
    PoolObj& coin = *placed(PoolObjType::Coin).at(0);
    GameplayData::SpeedIniTraffic = 0.0f;  // keep the coin where it is

    // Two entries into the coin's volume before any release check: the player's box passes
    // through, backs out and passes again while the race is paused.
    const float coinZ = at(&coin).z;
    GameplayData::GameplayState = RaceState::Pause;  // no release check while paused
    // At 5 before the coin the racer's box ends 3 short of its centre, clear of a volume that
    // reaches only 0.5. The step after each move lets the physics see the exit, without which the
    // second pass would be no new entry.
    setZ(coinZ - 5.0f);
    steps(1);
    setZ(coinZ);
    steps(1);
    setZ(coinZ - 5.0f);
    steps(1);
    setZ(coinZ);
    steps(1);
    EXPECT_EQ(recorder->count("TakeCoin"), 2) << "no guard against a second touch";
    // The same coin is listed twice for release. Removing just one listing would leave the other
    // pointing at a copy that is already back in the pool.
    EXPECT_EQ(spawner->ForceReleaseObjs().size(), 2u);
    GameplayData::GameplayState = RaceState::Racing;
    steps(1);
    EXPECT_TRUE(coin.Free());
    EXPECT_EQ(recorder->count("ReleaseObj"), 1);
    EXPECT_TRUE(spawner->ForceReleaseObjs().empty()) << "every listing of the coin goes with it";
}

TEST_F(SpawnReleaseTest, ATurboItemTakenThroughItsVolumeGoesAtTheNextReleaseCheck) {
    makeSpawner({entry(PoolObjType::Turbo, 0, -10, -10)});
    startRace();
    steps(1);
    spawner->spawnList[0].nextSpawnPos = 1e6f;
    PoolObj& item = *placed(PoolObjType::Turbo).at(0);
    player->transform().setPosition({at(&item).x, 0.0f, 0.0f});  // in the item's lane, drawn at random
    // The racer gains 85 units a second on the item, 1.7 a step, so the 100 units between them
    // close in about 59 steps. The 80 steps leave room for the touch and the release that follows.
    driver->speed = 100.0f;
    steps(80);  // the item drives on at 15 u/s: met after about 60 steps
    ASSERT_EQ(recorder->count("TakeTurbo"), 1);
    const auto taken = std::find_if(recorder->notes.begin(), recorder->notes.end(),
                                    [](const auto& n) { return n.name == "TakeTurbo"; });
    // TakeTurbo carries the item's GameObject, whereas ReleaseObj carries the PoolObj, hence the
    // comparison with Obj().
    EXPECT_EQ(taken->what, item.Obj());
    EXPECT_EQ((taken + 1)->name, "ReleaseObj") << "released at the release check after the touch";
    EXPECT_TRUE(item.Free());
}

TEST_F(SpawnReleaseTest, AnExplodedOpponentStaysOnTheRoadForOneSecond) {
    PoolObj& opponent = layOpponent();
    // The event names the opponent by its transform, and the spawner has to find the matching
    // object on its list.
    EventManager::OnOpponentExplosion(&opponent.Obj()->transform(), true);
    steps(49);  // 0.98 s
    EXPECT_FALSE(opponent.Free());
    // The checks at 0.98 s and 1.02 s lie on both sides of the second, so the test does not depend
    // on how a timer rounds at step 50 itself.
    steps(2);
    EXPECT_TRUE(opponent.Free());
    EXPECT_TRUE(spawner->SpawnedObjs().empty());
    // An explosion of something not on the road changes nothing.
    engine::GameObject& stranger = scene->createObject("Stranger");
    EventManager::OnOpponentExplosion(&stranger.transform(), false);
    steps(60);
    EXPECT_EQ(recorder->count("ReleaseObj"), 1);
}

TEST_F(SpawnReleaseTest, DeathHoldsTheScheduleAndAContinueLeavesOnlyTheGates) {
    // Spacings of zero or less are due as soon as the race starts, so all three kinds get onto the
    // road early.
    makeSpawner({entry(PoolObjType::Checkpoint, 9, 0, 0), entry(PoolObjType::Opponent, 1, -90, -90),
                 entry(PoolObjType::Opponent_Slow, 2, -50, -50)});
    startRace();
    driver->speed = 50.0f;
    // At one unit a step the player reaches 120. An object laid at 100 is then 20 behind, still
    // inside the limit of 25, so the road is not yet being cleared.
    steps(120);
    ASSERT_FALSE(placed(PoolObjType::Checkpoint).empty());
    ASSERT_FALSE(placed(PoolObjType::Opponent).empty());
    ASSERT_FALSE(placed(PoolObjType::Opponent_Slow).empty());

    EventManager::OnRaceDead(4.0f);
    GameplayData::GameplayState = RaceState::Dead;
    const size_t before = spawner->SpawnedObjs().size();
    // The player stands still, so nothing can fall behind and be released. An unchanged count then
    // means that nothing was laid either.
    driver->speed = 0.0f;
    steps(100);
    EXPECT_EQ(spawner->SpawnedObjs().size(), before) << "held: nothing laid";
    EXPECT_TRUE(spawner->ignoreSpawn);

    // The gates are remembered before the continue, so the comparison proves that the same copies
    // stay in the same order, and not just the same number of them.
    const auto gates = placed(PoolObjType::Checkpoint);
    EventManager::OnSaveMe();
    GameplayData::GameplayState = RaceState::Racing;
    // No step has run since the event, so the flag and the cleared road are the work of the
    // OnSaveMe handler itself, not of a later release check.
    EXPECT_FALSE(spawner->ignoreSpawn);
    EXPECT_EQ(placed(PoolObjType::Checkpoint), gates);
    EXPECT_EQ(spawner->SpawnedObjs().size(), gates.size()) << "after a continue only checkpoint gates remain";
    driver->speed = 50.0f;
    steps(60);
    EXPECT_FALSE(placed(PoolObjType::Opponent).empty()) << "the schedule runs again";

    EventManager::OnRaceDead(4.0f);
    GameplayData::GameplayState = RaceState::Dead;
    driver->speed = 0.0f;
    // The jump of 300 puts the player more than 25 units past everything laid ahead, and one step
    // is enough to release it all, gates included.
    setZ(z() + 300.0f);  // the release check goes on while dead
    steps(1);
    EXPECT_TRUE(spawner->SpawnedObjs().empty());
}

TEST_F(SpawnReleaseTest, TheEndOfTheRaceEmptiesTheRoadAndTheNextStartResetsTheSchedule) {
    // This entry is built by hand because the helper makes spacings that stay fixed. The one here
    // can change at a checkpoint, which gives the next start something to restore to 40.
    SpawnObj opponent(PoolObjType::Opponent, 0, false, 40, 40, 30, 30, -5, 0, 0, 0, 0, 0);
    makeSpawner({opponent, entry(PoolObjType::Checkpoint, 1, -10, -10)});
    startRace();
    driver->speed = 50.0f;
    steps(100);
    EventManager::OnCheckpointCrossing();
    ASSERT_FALSE(spawner->SpawnedObjs().empty());
    // The first object is reported as taken whatever its kind. That fills the force-release list,
    // so the end of the race has two lists to empty.
    EventManager::OnTakeCoin(spawner->SpawnedObjs()[0]->Obj());
    EventManager::OnEndRace();
    EXPECT_TRUE(spawner->SpawnedObjs().empty());
    EXPECT_TRUE(spawner->ForceReleaseObjs().empty());
    // The pools are searched copy by copy, because empty lists alone would not show that each copy
    // was handed back.
    for (PoolObjType type : {PoolObjType::Opponent, PoolObjType::Checkpoint})
        for (int i = 0; i < poolManager->GetPool(type)->Size(); ++i)
            EXPECT_TRUE(poolManager->GetPool(type)->GetObj(i)->Free());

    // The flag is raised by hand so that the check below proves the start lowers it. In a tutorial
    // the start leaves it alone.
    spawner->ignoreSpawn = true;
    startRace();
    EXPECT_FALSE(spawner->ignoreSpawn);
    EXPECT_FLOAT_EQ(spawner->LastSpawnPos(), 0.0f);
    EXPECT_FLOAT_EQ(spawner->spawnList[0].distMin, 40.0f);
    // The start puts LastSpawnPos at 0 and measures the first spacing from there: 0 + 40 = 40.
    EXPECT_FLOAT_EQ(spawner->spawnList[0].nextSpawnPos, 40.0f);
}

TEST_F(SpawnReleaseTest, TutorialStepsLayTheirFixedOpponentsAndTheTurboStepRestartsTheSchedule) {
    makeSpawner({entry(PoolObjType::Opponent, 0, 30, 30), entry(PoolObjType::Turbo, 1, 50, 50),
                 entry(PoolObjType::Checkpoint, 2, 300, 300)});
    // Set before the start event, whose handling differs when a tutorial is active.
    GameplayData::TutorialActive = true;
    startRace();
    EXPECT_FALSE(spawner->ignoreSpawn) << "a tutorial start leaves the flag as it was";

    struct Step {
        TutorialStep step;
        std::vector<float> lanes;
    };
    const std::vector<Step> steps_{{TutorialStep::Left, {0.0f, 3.5f, 7.0f}},
                                   {TutorialStep::Right, {-3.5f, -7.0f}},
                                   {TutorialStep::SlipStream1, {0.0f}},
                                   {TutorialStep::SlipStream2, {-3.5f, 3.5f}}};
    // The player's z changes with every step, so the expected roadZ + 100 can only hold if the
    // distance is measured from the player and not from a fixed point.
    float roadZ = 10.0f;
    for (const Step& s : steps_) {
        SCOPED_TRACE(static_cast<int>(s.step));
        setZ(roadZ);
        // Clearing first makes notes[i] the i-th opponent of this step. Otherwise the releases
        // raised by the previous OnEndRace would come before it.
        recorder->clear();
        const size_t before = spawner->SpawnedObjs().size();
        EventManager::OnStartTutorialStep(s.step);
        EXPECT_TRUE(spawner->ignoreSpawn);
        ASSERT_EQ(spawner->SpawnedObjs().size(), before + s.lanes.size());
        for (size_t i = 0; i < s.lanes.size(); ++i) {
            const glm::vec3 p = at(spawner->SpawnedObjs()[before + i]);
            EXPECT_FLOAT_EQ(p.x, s.lanes[i]);
            EXPECT_FLOAT_EQ(p.z, roadZ + 100.0f);
            EXPECT_FLOAT_EQ(recorder->notes[i].value, s.lanes[i]) << "SpawnOpponent carries the lane";
        }
        steps(30);  // held: the schedule lays nothing of its own
        EXPECT_EQ(spawner->SpawnedObjs().size(), before + s.lanes.size());
        // Ending the race empties the road between the steps, so each one is judged on its own
        // opponents.
        EventManager::OnEndRace();
        roadZ += 10.0f;
    }

    // Without updateCurrentLane the current lane is still the middle one at x 0. Items at 3.5
    // therefore show that the entered lane decides.
    player->forceChangeLane(Lane::MiddleRight());
    setZ(500.0f);
    EventManager::OnStartTutorialStep(TutorialStep::Turbo);
    EXPECT_FALSE(spawner->ignoreSpawn);
    const auto items = placed(PoolObjType::Turbo);
    ASSERT_EQ(items.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(at(items[i]).x, 3.5f) << "in the lane the player is moving into";
        // With the player at 500 the three items lie at 600, 608 and 616.
        EXPECT_NEAR(at(items[i]).z, 600.0f + 8.0f * static_cast<float>(i), 1e-4f);
    }
    const auto wall = placed(PoolObjType::Opponent);
    // The opponents block all five lanes at 680, which is 180 ahead of the player and 64 beyond
    // the last turbo item.
    ASSERT_EQ(wall.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(at(wall[i]).x, Lane::At(static_cast<int>(i))->Pos());
        EXPECT_FLOAT_EQ(at(wall[i]).z, 680.0f);
    }
    // Re-seeded from z 500 before the placements, which then move their own entries on.
    EXPECT_FLOAT_EQ(spawner->spawnList[0].nextSpawnPos, 710.0f);
    // An entry's next position is its last placement plus its spacing: 616 + 50 = 666 for the
    // turbo items and 680 + 30 = 710 for the opponents. The gate had no placement, so it counts
    // from the player: 500 + 300 + 300 = 1100.
    EXPECT_FLOAT_EQ(spawner->spawnList[1].nextSpawnPos, 666.0f);
    EXPECT_FLOAT_EQ(spawner->spawnList[2].nextSpawnPos, 1100.0f)
        << "gates get a second spacing in the tutorial";
    EXPECT_FLOAT_EQ(spawner->LastSpawnPos(), 680.0f);

    EventManager::OnEndTutorial();
    EXPECT_FLOAT_EQ(GameplayData::CheckpointIni, 500.0f);
    EXPECT_FLOAT_EQ(GameplayData::CheckpointEnd, 1210.0f);
}

TEST_F(SpawnReleaseTest, BackwardTutorialStepsLayTheirOpponentsFarther) {
    GameplayData::GameDirection = GameDirection::Backward;
    makeSpawner({entry(PoolObjType::Opponent, 0, 30, 30), entry(PoolObjType::Turbo, 1, 50, 50)});
    GameplayData::TutorialActive = true;
    startRace();
    EventManager::OnStartTutorialStep(TutorialStep::SlipStream1);
    EXPECT_FLOAT_EQ(at(placed(PoolObjType::Opponent).at(0)).z, 125.0f);
    // The opponent of the first step must be gone before the next one, or at(0) would still return
    // it.
    EventManager::OnEndRace();
    EventManager::OnStartTutorialStep(TutorialStep::Turbo);
    // The player is at z 0, so these distances are read directly: 125 instead of 100 for the
    // slipstream step and 280 instead of 180 for the wall.
    EXPECT_FLOAT_EQ(at(placed(PoolObjType::Opponent).at(0)).z, 280.0f);
}

}  // namespace

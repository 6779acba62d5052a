// The spawn schedule on real pools and the real lane manager: priorities and ties, the gate and the
// checkpoint that opens it, turbo traffic and held kinds, coin patterns and their odds, ramps with
// their run-up coins, the ramps switch, missing objects, the difficulty steps and the stretch bar.
#include <gtest/gtest.h>

#include "SpawnFixture.h"
#include "engine/storage/KeyValueStore.h"
#include "game/core/CoreConfig.h"
#include "game/race/CoreConfigComponent.h"

namespace {

using spawn_test::entry;
using spawn_test::SpawnFixture;

// Runs the real spawner through short, hand-steered races and checks what it lays, where and when.
// A test gives makeSpawner its entries and then starts the race, which fixes where they first fall
// due; after that it moves the player with setZ or a speed and lets steps run the frames. Results
// are read from the placed objects, the spawn list's nextSpawnPos, LastSpawnPos and the recorder's
// notes. Objects appear 100 units ahead, so a player at 6 gets one at 106. Race state is static,
// so tests that loop over several races switch the old spawner off before making the next.
class SpawnScheduleTest : public SpawnFixture {};

// Both entries have a spacing of -10, so both are due before the player moves. The first is laid
// at 100 and falls due again at 100 - 10 = 90, out of reach here, which leaves the loser of the
// tie as the only entry due when the gate reopens.
TEST_F(SpawnScheduleTest, EqualPrioritiesPlaceTheEarlierEntryThenTheOtherOnceTheGateReopens) {
    makeSpawner({entry(PoolObjType::Opponent_Slow, 1, -10, -10), entry(PoolObjType::Opponent, 1, -10, -10)});
    startRace();
    steps(1);
    ASSERT_EQ(spawner->SpawnedObjs().size(), 1u);
    EXPECT_EQ(spawner->SpawnedObjs()[0]->Type(), PoolObjType::Opponent_Slow);
    EXPECT_FLOAT_EQ(at(spawner->SpawnedObjs()[0]).z, 100.0f);
    EXPECT_FLOAT_EQ(spawner->LastSpawnPos(), 100.0f);

    // The gate shuts for 20 units of road net of the traffic's drift: at 50 u/s against 15 u/s
    // that is 20 / 35 s, about 29 steps; the loser of the tie waits for it.
    driver->speed = 50.0f;
    // A step lasts 0.02 s, so the net gain is 35 * 0.02 = 0.7 units a step: 27 steps make 18.9,
    // still short of 20, and four more make 21.7. The two checks bracket the opening without
    // fixing the exact step.
    steps(27);
    EXPECT_EQ(spawner->SpawnedObjs().size(), 1u);
    steps(4);
    ASSERT_EQ(spawner->SpawnedObjs().size(), 2u);
    const PoolObj* second = spawner->SpawnedObjs()[1];
    EXPECT_EQ(second->Type(), PoolObjType::Opponent);
    EXPECT_NEAR(at(second).z, 129.5f, 1.0f) << "the first step where 0.7 units a step passed 20";
    EXPECT_EQ(recorder->count("SpawnOpponent"), 2);
}

TEST_F(SpawnScheduleTest, TheHighestPriorityWinsWhereverItStandsInTheList) {
    struct Case {
        std::vector<SpawnObj> list;
        PoolObjType expected;
    };
    const std::vector<Case> cases{
        {{entry(PoolObjType::Opponent, 0, -10, -10), entry(PoolObjType::Opponent_Slow, 3, -10, -10)},
         PoolObjType::Opponent_Slow},
        {{entry(PoolObjType::Opponent_Slow, 3, -10, -10), entry(PoolObjType::Opponent, 0, -10, -10)},
         PoolObjType::Opponent_Slow},
        {{entry(PoolObjType::Opponent, 2, -10, -10), entry(PoolObjType::Opponent_Slow, 1, -10, -10),
          entry(PoolObjType::Turbo, 2, -10, -10)},
         PoolObjType::Opponent},
        // An entry marked ignore never competes, whatever its priority.
        {{entry(PoolObjType::Opponent_Slow, 9, -10, -10, true), entry(PoolObjType::Opponent, 0, -10, -10)},
         PoolObjType::Opponent},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        SpawnManager& s = makeSpawner(cases[i].list);
        startRace();
        steps(1);
        ASSERT_EQ(s.SpawnedObjs().size(), 1u);
        EXPECT_EQ(s.SpawnedObjs()[0]->Type(), cases[i].expected);
        EventManager::OnEndRace();
        s.gameObject().setActive(false);
    }
}

TEST_F(SpawnScheduleTest, ADueCheckpointOpensTheShutGateButAHigherPriorityStillGoesFirst) {
    makeSpawner({entry(PoolObjType::Opponent_Slow, 1, -10, -10), entry(PoolObjType::Checkpoint, 0, 5, 5),
                 entry(PoolObjType::Opponent, 5, 3, 3)});
    startRace();
    steps(1);  // only the slow opponent is due
    ASSERT_EQ(spawner->SpawnedObjs().size(), 1u);

    setZ(6.0f);  // 6 units on: the gate would stay shut, but the checkpoint is due
    steps(1);
    ASSERT_EQ(spawner->SpawnedObjs().size(), 2u);
    EXPECT_EQ(spawner->SpawnedObjs()[1]->Type(), PoolObjType::Opponent)
        << "priority 5 beats the gate's opener";
    // The due checkpoint opened the gate in the step before, but priority chose what went through,
    // and one step lays one entry. The checkpoint was left due, so it opens the gate again here.
    steps(1);
    ASSERT_EQ(spawner->SpawnedObjs().size(), 3u);
    const PoolObj* gate = spawner->SpawnedObjs()[2];
    EXPECT_EQ(gate->Type(), PoolObjType::Checkpoint);
    EXPECT_FLOAT_EQ(at(gate).x, Lane::Middle()->Pos());
    EXPECT_FLOAT_EQ(at(gate).z, 106.0f);
    ASSERT_EQ(recorder->count("SpawnCheckpoint"), 1);
    EXPECT_FLOAT_EQ(recorder->notes.back().value, 106.0f);
    EXPECT_FLOAT_EQ(spawner->spawnList[1].nextSpawnPos, 111.0f);
}

TEST_F(SpawnScheduleTest, TurboLaysTrafficAtTheShortGapHoldsItemsAndClearsTurboItems) {
    // The opponent entry is not due before 1000, so opponents seen in this test come from the
    // turbo rule and not from the schedule. The other two fall due together at 20.
    makeSpawner({entry(PoolObjType::Opponent, 1, 1000, 1000), entry(PoolObjType::Turbo, 2, 20, 20),
                 entry(PoolObjType::Coin, 0, 20, 20)},
                {{"Line", 100, {{0, PatternElement::LaneID::Middle}}}});
    startRace();
    setZ(50.0f);
    steps(1);  // turbo off: the turbo item falls due first
    ASSERT_EQ(placed(PoolObjType::Turbo).size(), 1u);
    PoolObj* item = placed(PoolObjType::Turbo)[0];

    GameplayData::IsTurboEnabled = true;
    GameplayData::IsTurboEnding = false;
    // With both places at 10, one held step shows the rule in plain figures: 10 + 20 = 30. That is
    // still behind the player at 200, so a hold adds one spacing and does not jump past the
    // player.
    spawner->spawnList[1].nextSpawnPos = 10.0f;  // the turbo item and the coins are due again
    spawner->spawnList[2].nextSpawnPos = 10.0f;
    setZ(200.0f);
    steps(1);
    EXPECT_TRUE(item->Free()) << "a turbo item on the road goes as the turbo starts";
    EXPECT_FALSE(item->Obj()->activeSelf());
    EXPECT_FLOAT_EQ(spawner->spawnList[1].nextSpawnPos, 30.0f) << "held: pushed back by one spacing";
    EXPECT_FLOAT_EQ(spawner->spawnList[2].nextSpawnPos, 30.0f);
    ASSERT_EQ(placed(PoolObjType::Opponent).size(), 1u) << "not due, still laid as turbo traffic";
    EXPECT_FLOAT_EQ(spawner->spawnList[0].nextSpawnPos, 1000.0f) << "turbo traffic keeps the schedule";

    // Every 8 units of road net of the drift: 8 / 35 s at 50 u/s, about 12 steps apart.
    driver->speed = 50.0f;
    // Fifty steps cover 50 * 0.7 = 35 net units, room for four more opponents at 8 units each on
    // top of the one already laid. The bounds allow one either side of five.
    steps(50);
    const size_t traffic = placed(PoolObjType::Opponent).size();
    EXPECT_GE(traffic, 4u);
    EXPECT_LE(traffic, 6u);
    EXPECT_TRUE(placed(PoolObjType::Turbo).empty());
    EXPECT_TRUE(placed(PoolObjType::Coin).empty());

    // In the turbo's last seconds the traffic waits for its schedule again; items are still held.
    GameplayData::IsTurboEnding = true;
    steps(50);
    EXPECT_EQ(placed(PoolObjType::Opponent).size(), traffic);
    EXPECT_TRUE(placed(PoolObjType::Coin).empty());
}

TEST_F(SpawnScheduleTest, PatternOddsAreWalkedAsARunningSum) {
    SpawnManager& s = makeSpawner({});
    s.patternList = {{"A", 30, {}}, {"B", 30, {}}, {"C", 40, {}}};
    // The running sums are 30, 60 and 100, and a draw equal to a sum still belongs to that
    // pattern: 30 gives A, 30.01 gives B.
    const std::vector<std::pair<float, std::string>> draws{{0, "A"},  {30, "A"}, {30.01f, "B"}, {45, "B"},
                                                           {60, "B"}, {61, "C"}, {100, "C"}};
    for (const auto& [r, name] : draws)
        EXPECT_EQ(s.patternForDraw(r)->name, name) << "draw " << r;
    s.patternList = {{"A", 40, {}}, {"B", 40, {}}};  // 80 per cent in all
    // The sums end at 80, so a draw of 90 lies past them all and falls to the last pattern.
    EXPECT_EQ(s.patternForDraw(90)->name, "B");
    s.patternList.clear();
    EXPECT_EQ(s.patternForDraw(10), nullptr);
}

TEST_F(SpawnScheduleTest, ACoinPatternLaysEveryElementInItsLaneAndKeepsTenUnitsClear) {
    using L = PatternElement::LaneID;
    makeSpawner(
        {entry(PoolObjType::Coin, 0, -10, -10)},
        {{"Spread", 100, {{0, L::Left}, {4, L::Right}, {12, L::MiddleRight}, {12, static_cast<L>(9)}}}});
    startRace();
    steps(1);
    const auto coins = placed(PoolObjType::Coin);
    ASSERT_EQ(coins.size(), 4u);
    const std::vector<glm::vec2> expected{
        {-7, 100}, {7, 104}, {3.5f, 112}, {0, 112}};  // 9 is no lane: Middle
    for (size_t i = 0; i < coins.size(); ++i) {
        EXPECT_FLOAT_EQ(at(coins[i]).x, expected[i].x) << i;
        EXPECT_NEAR(at(coins[i]).z, expected[i].y + 0.3f, 1e-4f) << i << ": laid, then carried one frame";
    }
    // Two figures come from the last coin at 112: the clear stretch adds 10 and makes 122, while
    // the entry's next place adds its own spacing of -10 and makes 102.
    EXPECT_FLOAT_EQ(spawner->LastSpawnPos(), 122.0f);
    EXPECT_EQ(recorder->count("SpawnItem"), 4);
    EXPECT_FLOAT_EQ(spawner->spawnList[0].nextSpawnPos, 102.0f) << "from the last coin laid";
}

TEST_F(SpawnScheduleTest, ARampGetsThreeRunUpCoinsInItsLaneThatLeaveTheLastPositionAlone) {
    for (int race = 0; race < 5; ++race) {  // the lane is drawn: every draw must carry the coins along
        SCOPED_TRACE(race);
        // The RampCoin entry is marked ignore and cannot compete by itself, so its coins can only
        // come with the ramp.
        SpawnManager& s =
            makeSpawner({entry(PoolObjType::Ramp, 1, -10, -10), entry(PoolObjType::RampCoin, 0, 0, 0, true)});
        startRace();
        setZ(400.0f);
        steps(1);
        const auto ramps = placed(PoolObjType::Ramp);
        const auto coins = placed(PoolObjType::RampCoin);
        ASSERT_EQ(ramps.size(), 1u);
        ASSERT_EQ(coins.size(), 3u);
        EXPECT_FLOAT_EQ(at(ramps[0]).z, 500.0f);
        const std::vector<float> zs{491, 494, 497};
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(at(coins[i]).z, zs[i]);
            EXPECT_FLOAT_EQ(at(coins[i]).x, at(ramps[0]).x);
        }
        EXPECT_FLOAT_EQ(s.LastSpawnPos(), 500.0f);
        EXPECT_EQ(recorder->count("SpawnItem"), 0) << "ramps and their coins stand still";
        EventManager::OnEndRace();
        s.gameObject().setActive(false);
        recorder->clear();
    }
}

TEST_F(SpawnScheduleTest, WithRampsOffTheScheduleNeverLaysARamp) {
    engine::KeyValueStore store;
    engine::KeyValueStore::setInstance(&store);
    CoreConfig config;
    config.gameRamps = GameRamps::Off;
    CoreConfigComponent::registerAndLoadLevels(config);
    // The ramp is due from the start with the highest priority, so with ramps on it would go
    // first. The opponent at priority 0 shows that the switched-off entry does not hold the others
    // up either.
    makeSpawner({entry(PoolObjType::Ramp, 5, -10, -10), entry(PoolObjType::RampCoin, 0, 0, 0, true),
                 entry(PoolObjType::Opponent, 0, 50, 50)});
    startRace();
    driver->speed = 60.0f;
    steps(500);
    EXPECT_TRUE(placed(PoolObjType::Ramp).empty());
    EXPECT_TRUE(placed(PoolObjType::RampCoin).empty());
    EXPECT_FALSE(placed(PoolObjType::Opponent).empty());
    // The store is a local, so the global pointer to it must be cleared before the test returns.
    // The checks above are EXPECTs, so a failed one still reaches this cleanup.
    CoreConfig::clearInstance();
    engine::KeyValueStore::setInstance(nullptr);
}

TEST_F(SpawnScheduleTest, AKindWithoutPoolPlacesNothingAndStaysDue) {
    makeSpawner({entry(PoolObjType::None, 3, -10, -10), entry(PoolObjType::Opponent, 0, 30, 30)});
    startRace();
    steps(1);
    EXPECT_TRUE(spawner->SpawnedObjs().empty());
    EXPECT_FLOAT_EQ(spawner->spawnList[0].nextSpawnPos, -10.0f);
    setZ(31.0f);
    steps(1);  // the stuck entry keeps winning on priority: nothing else is laid either
    EXPECT_TRUE(spawner->SpawnedObjs().empty());
}

TEST_F(SpawnScheduleTest, EveryCheckpointStepsTheSpacingTowardsItsEndBounds) {
    struct Case {
        float delta, startMin, startMax, endMin, endMax;
        std::vector<std::pair<float, float>> after;  // (distMin, distMax) after each checkpoint
    };
    // Each bound stops at its own end. In the first row 40 and 50 become 38 and 48, then 36 and
    // 46, where the upper one is held at 47; the third crossing would give 34 and is held at 35,
    // and the fourth changes nothing. With a step of 0 the end bounds play no part.
    const std::vector<Case> cases{
        {-2, 40, 50, 35, 47, {{38, 48}, {36, 47}, {35, 47}, {35, 47}}},
        {+5, 10, 20, 22, 30, {{15, 25}, {20, 30}, {22, 30}}},
        {0, 10, 20, 99, 99, {{10, 20}, {10, 20}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delta);
        SpawnObj e(PoolObjType::Opponent, 0, false, c.startMin, c.startMax, c.endMin, c.endMax, c.delta, 0, 0,
                   0, 0, 0);
        SpawnManager& s = makeSpawner({e});
        startRace();
        const float due = s.spawnList[0].nextSpawnPos;
        for (const auto& [min, max] : c.after) {
            EventManager::OnCheckpointCrossing();
            EXPECT_FLOAT_EQ(s.spawnList[0].distMin, min);
            EXPECT_FLOAT_EQ(s.spawnList[0].distMax, max);
        }
        EXPECT_FLOAT_EQ(s.spawnList[0].nextSpawnPos, due) << "the new range applies from the next placement";
        s.gameObject().setActive(false);
    }
}

TEST_F(SpawnScheduleTest, BackwardAndStaticGamesUseTheirOwnSpacing) {
    // The forward figures are 10 throughout, the others go from 70 to 40 by -10. So 70 at the
    // start and 60 after one crossing can only come from the second set, which both directions
    // share.
    SpawnObj e(PoolObjType::Opponent, 0, false, 10, 10, 10, 10, 0, 70, 70, 40, 40, -10);
    for (GameDirection direction : {GameDirection::Backward, GameDirection::Static}) {
        GameplayData::GameDirection = direction;
        SpawnManager& s = makeSpawner({e});
        startRace();
        EXPECT_FLOAT_EQ(s.spawnList[0].nextSpawnPos, 70.0f);
        EventManager::OnCheckpointCrossing();
        EXPECT_FLOAT_EQ(s.spawnList[0].distMin, 60.0f);
        s.gameObject().setActive(false);
    }
}

TEST_F(SpawnScheduleTest, TheCheckpointStretchRunsFromThePlayerToTheExpectedGatePlusTheOffset) {
    makeSpawner({entry(PoolObjType::Opponent, 0, 30, 30), entry(PoolObjType::Checkpoint, 9, 400, 400)});
    setZ(0.0f);
    startRace();
    EXPECT_FLOAT_EQ(GameplayData::CheckpointEnd, 0.0f) << "computed one frame after the start";
    steps(1);
    EXPECT_FLOAT_EQ(GameplayData::CheckpointIni, 0.0f);
    // The gate falls due at 400, is laid 100 ahead, and the offset adds 10: 400 + 100 + 10 = 510.
    EXPECT_FLOAT_EQ(GameplayData::CheckpointEnd, 510.0f);
    setZ(401.0f);
    steps(1);  // the gate goes to 501; the next falls due at 901
    EventManager::OnCheckpointCrossing();
    // The crossing recomputes the stretch at once, without another step: from the player at 401 to
    // 901 + 100 + 10 = 1011.
    EXPECT_FLOAT_EQ(GameplayData::CheckpointIni, 401.0f);
    EXPECT_FLOAT_EQ(GameplayData::CheckpointEnd, 1011.0f);
}

}  // namespace

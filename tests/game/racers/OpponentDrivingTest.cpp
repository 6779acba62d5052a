// Opponents on real bodies: the run start by direction of play, the traffic speeds they reach
// and hold, the pause and resume of their bodies, and the end of their run.
#include <gtest/gtest.h>

#include "game/racers/OpponentAnimal.h"
#include "game/racers/OpponentFixture.h"
#include "game/racers/OpponentThing.h"
#include "game/racers/OpponentVehicle.h"

namespace traffic_test {
namespace {

// One kind of traffic and the speed it settles on. The sign carries the direction: positive drives
// away along +Z, negative comes toward the player.
struct SpeedCase {
    const char* name;
    ::GameDirection direction;
    Opponent::OpponentBehaviour behaviour;
    float held;  // the speed along +Z the opponent settles on
};

// Lets GoogleTest show the case name when a case fails.
void PrintTo(const SpeedCase& c, std::ostream* out) {
    *out << c.name;
}

class OpponentSpeedTest : public TrafficFixture, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(OpponentSpeedTest, ReachesAndHoldsTheTrafficSpeedOfItsKind) {
    const SpeedCase& c = GetParam();
    // The race starts before the spawn, because the opponent takes its speed and facing from the
    // direction of play when its run begins.
    startRace(c.direction);
    Opponent& o = spawn(Lane::Middle(), 0.0f, c.behaviour);
    ASSERT_TRUE(o.running);

    step(100);  // 2 s: forward traffic from standstill needs 0.75 s at 20 per second squared
    // Held within the one-unit dead band of the force model, on the away side of the target.
    const float lowSide = c.held >= 0.0f ? c.held - 0.01f : c.held - 1.0f;
    // The bounds for 15 are 14.99 to 16. For -7 they are -8 to -6.99, since the away side of a
    // negative target lies further below zero.
    const float highSide = c.held >= 0.0f ? c.held + 1.0f : c.held + 0.01f;
    // Checked at each of 100 steps, so an overshoot or a swing that has died down by the end is
    // still caught.
    for (int i = 0; i < 100; ++i) {
        step();
        ASSERT_GE(body(o).velocity().z, lowSide) << "step " << i;
        ASSERT_LE(body(o).velocity().z, highSide) << "step " << i;
    }
    EXPECT_NEAR(x(o), Lane::Middle()->Pos(), 0.01f);
    EXPECT_NEAR(body(o).position().y, 0.0f, 1e-4f);
    if (c.held > 0.0f) {
        EXPECT_GT(z(o), 0.0f);
    } else {
        // Even the slowest oncoming traffic, at -1, covers about 4 units in the 4 seconds driven,
        // so -2 leaves room.
        EXPECT_LT(z(o), -2.0f) << "oncoming traffic drives toward -Z";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Traffic, OpponentSpeedTest,
    ::testing::Values(
        SpeedCase{"ForwardNormal", ::GameDirection::Forward, Opponent::OpponentBehaviour::Normal, 15.0f},
        SpeedCase{"ForwardSlow", ::GameDirection::Forward, Opponent::OpponentBehaviour::Slow, 5.0f},
        SpeedCase{"BackwardNormal", ::GameDirection::Backward, Opponent::OpponentBehaviour::Normal, -7.0f},
        SpeedCase{"BackwardSlow", ::GameDirection::Backward, Opponent::OpponentBehaviour::Slow, -1.0f}),
    [](const auto& param) { return std::string(param.param.name); });

// No step is run before the speeds are read. Forward traffic has its target set but is still at
// rest, and forces bring it up to speed; oncoming traffic gets its full speed on the body at once.
TEST_F(OpponentSpeedTest, ForwardTrafficStartsAtRestAndBackwardTrafficAtFullSpeed) {
    Opponent& forward = spawn(Lane::Left(), 0.0f);
    EXPECT_EQ(body(forward).velocity(), glm::vec3(0.0f));
    EXPECT_FLOAT_EQ(forward.targetSpeed, 15.0f);

    // A second race start in the same scene changes the direction for opponents spawned from now
    // on.
    startRace(::GameDirection::Backward);
    Opponent& backward = spawn(Lane::Right(), 0.0f);
    EXPECT_FLOAT_EQ(body(backward).velocity().z, -7.0f);
    EXPECT_FLOAT_EQ(backward.targetSpeed, -7.0f);
    // The model of oncoming traffic faces the player.
    EXPECT_NEAR(glm::dot(backward.modelRoot->forward(), glm::vec3(0, 0, -1)), 1.0f, 1e-4f);
}

TEST_F(OpponentSpeedTest, StaticTrafficStandsFrozen) {
    startRace(::GameDirection::Static);
    Opponent& o = spawn(Lane::MiddleRight(), 30.0f);
    // Read right after the spawn: a static opponent is held by the constraints of its body, so
    // neither forces nor contacts can move or turn it.
    EXPECT_EQ(body(o).constraints(), engine::RigidbodyConstraints::FreezeAll);
    step(50);
    EXPECT_NEAR(z(o), 30.0f, 1e-4f);
    EXPECT_NEAR(x(o), Lane::MiddleRight()->Pos(), 1e-4f);
}

TEST_F(OpponentSpeedTest, ChangingLaneSpeedsUpAlongTheDirectionOfTravel) {
    for (const ::GameDirection direction : {::GameDirection::Forward, ::GameDirection::Backward}) {
        startRace(direction);
        Opponent& o = spawn(Lane::Middle(), 0.0f);
        step(100);
        const float before = body(o).velocity().z;
        o.changeLane(Lane::MiddleLeft());
        // A tenth of a second, short enough that the change is still under way and its boost can
        // be measured.
        step(5);
        ASSERT_TRUE(o.IsChangingLane());
        // Turns the change of speed into a gain along the direction of travel. Oncoming traffic
        // going from -7 to -8 gives -1 times -1, a gain of 1; a boost applied toward +Z would come
        // out negative.
        const float sign = direction == ::GameDirection::Backward ? -1.0f : 1.0f;
        EXPECT_GT(sign * (body(o).velocity().z - before), 0.0f)
            << "direction " << static_cast<int>(direction) << ": the boost must not turn the opponent round";
        EXPECT_TRUE(stepUntil([&] { return !o.IsChangingLane(); }, 200));
        EXPECT_EQ(o.CurrentLane(), Lane::MiddleLeft());
    }
}

TEST_F(OpponentSpeedTest, SpawnStartsOnlyTheOpponentPlacedSinceTheLastSpawn) {
    Opponent& first = spawn(Lane::Left(), 0.0f);
    engine::GameObject& parked = OpponentFactory::createOpponent(
        *scene, settings, ::GameCategory::Vehicle, Opponent::OpponentBehaviour::Normal, "Parked");
    // Switched off before the next spawn event, so that event cannot start it.
    parked.setActive(false);
    // The spawn event is shared by the opponents in the scene. The first one hears this too, and
    // must keep its own lane and not move to the new one.
    Opponent& second = spawn(Lane::Right(), 10.0f);
    EXPECT_EQ(first.CurrentLane(), Lane::Left());
    EXPECT_EQ(second.CurrentLane(), Lane::Right());
    Opponent& late = opponentOf(parked);
    EXPECT_FALSE(late.running);
    // Enabled later, the parked one answers the next spawn, and without a lane starts in the middle.
    parked.setActive(true);
    // No lane is given. The parked opponent is enabled and has not been started yet, so it takes
    // this event and falls back to the middle lane.
    EventManager::OnSpawnOpponent(nullptr);
    EXPECT_TRUE(late.running);
    EXPECT_EQ(late.CurrentLane(), Lane::Middle());
}

TEST_F(OpponentSpeedTest, FactoryBuildsTheCategorysOpponentWithItsParts) {
    struct Case {
        ::GameCategory category;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        // Each looks for the component class that belongs to its category.
        bool (*isIt)(engine::GameObject&);
    };
    const Case cases[] = {
        {::GameCategory::Vehicle,
         [](engine::GameObject& o) { return o.getComponent<OpponentVehicle>() != nullptr; }},
        {::GameCategory::Animal,
         [](engine::GameObject& o) { return o.getComponent<OpponentAnimal>() != nullptr; }},
        {::GameCategory::Thing,
         [](engine::GameObject& o) { return o.getComponent<OpponentThing>() != nullptr; }},
    };
    for (const Case& c : cases) {
        engine::GameObject& object = OpponentFactory::createOpponent(
            *scene, settings, c.category, Opponent::OpponentBehaviour::Slow, "Built");
        // Read without spawning: the parts checked below have to be in place as soon as the
        // factory returns.
        const Opponent& o = opponentOf(object);
        EXPECT_TRUE(c.isIt(object));
        EXPECT_EQ(o.behaviour, Opponent::OpponentBehaviour::Slow);
        EXPECT_EQ(object.layer(), world().layerFromName("Opponent"));
        ASSERT_NE(o.modelRoot, nullptr);
        EXPECT_EQ(o.modelRoot->gameObject().name(), "Model");
        ASSERT_NE(o.shotParticleParent, nullptr);
        EXPECT_LT(o.shotParticleParent->position().z, o.GetBackPos().z) << "the muzzle is behind the box";
        ASSERT_NE(o.lightIndicatorLeft, nullptr);
        ASSERT_NE(o.lightIndicatorRight, nullptr);
        // The indicators start switched off, so a new opponent does not signal a lane change.
        EXPECT_FALSE(o.lightIndicatorLeft->activeSelf());
        EXPECT_LT(o.lightIndicatorLeft->transform().position().x,
                  o.lightIndicatorRight->transform().position().x);
        EXPECT_NE(o.shadow, nullptr);
        EXPECT_FLOAT_EQ(o.rb->mass(), settings.mass);
        // Without gravity the opponent stays at its height although nothing here holds it up.
        EXPECT_FALSE(o.rb->useGravity());
    }
}

TEST_F(OpponentSpeedTest, HardPauseFreezesTheBodyAndResumeGivesItsSpeedBack) {
    Opponent& o = spawn(Lane::Middle(), 0.0f);
    step(100);
    // A copy, taken before the pause, because the body's own velocity does not survive the freeze
    // and has to be given back.
    const glm::vec3 v = body(o).velocity();
    EventManager::OnPause(false);
    // The state is set by hand beside the event, so opponent code that reads either one finds the
    // race paused. Before the resume it is put back to racing first.
    GameplayData::GameplayState = RaceState::Pause;
    const float zPaused = z(o);
    step(50);
    // A kinematic body is not moved by forces or contacts, so one second of steps must leave it in
    // place.
    EXPECT_TRUE(body(o).isKinematic());
    EXPECT_NEAR(z(o), zPaused, 1e-4f);
    GameplayData::GameplayState = RaceState::Racing;
    EventManager::OnResume();
    EXPECT_FALSE(body(o).isKinematic());
    EXPECT_NEAR(body(o).velocity().z, v.z, 1e-4f);
}

TEST_F(OpponentSpeedTest, SmoothPauseBrakesToAHaltThenFreezes) {
    Opponent& o = spawn(Lane::Middle(), 0.0f);
    step(100);
    const float before = body(o).velocity().z;
    EventManager::OnPause(true);
    // True only while the body is braking; it is cleared by the time the body freezes.
    EXPECT_TRUE(o.smoothingPause);
    // The freeze comes only after the braking, so the test waits for it, for at most 400 steps or
    // 8 seconds.
    EXPECT_TRUE(stepUntil([&] { return body(o).isKinematic(); }, 400)) << "never came to rest";
    EXPECT_FALSE(o.smoothingPause);
    EventManager::OnResume();
    // The speed has to be stored when the pause begins. Stored at the moment of freezing it would
    // be close to zero, and the opponent would stand still after the resume.
    EXPECT_NEAR(body(o).velocity().z, before, 1e-3f) << "resumes with the speed it had when the pause began";
}

TEST_F(OpponentSpeedTest, EndRaceStopsTheRunAndTheBodyCoasts) {
    Opponent& o = spawn(Lane::Middle(), 0.0f);
    step(100);
    EventManager::OnEndRace();
    EXPECT_FALSE(o.running);
    // Copied after the run has ended, so the steps that follow are measured from the coasting
    // speed alone.
    const glm::vec3 v = body(o).velocity();
    step(10);
    EXPECT_NEAR(body(o).velocity().z, v.z, 1e-3f) << "no driving force after the run";
}

TEST_F(OpponentSpeedTest, InitializeOpponentReachesOnlyEnabledOpponents) {
    Opponent& on = spawn(Lane::Middle(), 0.0f);
    Opponent& off = spawn(Lane::Left(), 0.0f);
    // Disabled after its spawn, so it has run once and differs from the other opponent only in
    // being switched off when the event is sent.
    off.gameObject().setActive(false);
    // Opponents take the last two values, the distances for random lane changes. The disabled one
    // misses the event and keeps its 80 and 160, even if it is enabled later.
    EventManager::OnInitializeOpponent(2.0f, 4.0f, 20, 50.0f, 120.0f);
    EXPECT_FLOAT_EQ(on.minDistRandomLane, 50.0f);
    EXPECT_FLOAT_EQ(on.maxDistRandomLane, 120.0f);
    EXPECT_FLOAT_EQ(off.minDistRandomLane, 80.0f);
    EXPECT_FLOAT_EQ(off.maxDistRandomLane, 160.0f);
}

}  // namespace
}  // namespace traffic_test

#include "engine/render/Material.h"
#include "game/racers/ItemSlipsteam.h"

namespace traffic_test {
namespace {

class OpponentMarkerTest : public TrafficFixture {};

TEST_F(OpponentMarkerTest, TheOpponentDrivesItsSlipstreamMarkerFromTheRaceEvents) {
    // Built through the factory and not with the spawn helper, so the marker can be given a
    // material before the run starts.
    engine::GameObject& object = OpponentFactory::createOpponent(
        *scene, settings, ::GameCategory::Vehicle, Opponent::OpponentBehaviour::Normal, "Marked");
    Opponent& o = opponentOf(object);
    ASSERT_NE(o.itemSlipsteam, nullptr);
    ItemSlipsteam& marker = *o.itemSlipsteam;
    struct {
        engine::Material material;
    } renderer;  // the scene's renderer holds the shared material the marker colours
    // Connected before the spawn event, because the start of the run already colours the marker.
    marker.mat = &renderer.material;
    EventManager::OnSpawnOpponent(Lane::Middle());
    EXPECT_TRUE(marker.gameObject().activeSelf());
    EXPECT_EQ(renderer.material.color, marker.enabledColor);

    // Only the first flag differs between this call and the next: false leaves the colour alone,
    // true dims the marker until the hit has ended.
    EventManager::OnPlayerHit(false, true, glm::vec3(0.0f), nullptr);
    EXPECT_EQ(renderer.material.color, marker.enabledColor) << "a side contact leaves it";
    EventManager::OnPlayerHit(true, true, glm::vec3(0.0f), nullptr);
    EXPECT_EQ(renderer.material.color, marker.disabledColor) << "dimmed while the player reels";
    EventManager::OnPlayerHitEnded();
    EXPECT_EQ(renderer.material.color, marker.enabledColor);

    // The event names an opponent by the instance id of its transform. An id that is not this
    // opponent's must leave the marker alone, otherwise one take would play the clip on all of
    // them.
    EventManager::OnGetItemSlipSteam(o.transform().instanceId() + 1000);
    EXPECT_FALSE(marker.delayRewindItemSlipsteam) << "another opponent's slipstream";
    EventManager::OnGetItemSlipSteam(o.transform().instanceId());
    EXPECT_TRUE(marker.delayRewindItemSlipsteam) << "its own: the taken clip plays";

    // The opponent passes both turbo events on to its marker. Coming back also has to leave the
    // marker in its enabled colour, ready to be taken.
    EventManager::OnEnableTurbo();
    EXPECT_FALSE(marker.gameObject().activeSelf());
    EventManager::OnDisableTurbo();
    EXPECT_TRUE(marker.gameObject().activeSelf());
    EXPECT_EQ(renderer.material.color, marker.enabledColor);
}

}  // namespace
}  // namespace traffic_test

// Item motion (each item starts at its own SpawnItem, stops frame by frame at the time-out,
// resumes on a continue, stands still in static games and while paused) and item spin.
#include <gtest/gtest.h>

#include "SpawnFixture.h"

namespace {

using spawn_test::SpawnFixture;

// Items are built bare, without a pool or spawner, so a test raises the EventManager events itself
// and reads the public state of ItemKinematics after a chosen number of frames.
class ItemTest : public SpawnFixture {
protected:
    static constexpr double frame60 = 1.0 / 60.0;

    // The position is set before the component is added, so the item never exists at a wrong z.
    // Nothing moves yet: it takes its speed from the next SpawnItem event.
    ItemKinematics& item(const std::string& name, float z0 = 0.0f) {
        engine::GameObject& o = scene->createObject(name);
        o.transform().setPosition({0, 0, z0});
        return o.addComponent<ItemKinematics>();
    }
    static float zOf(const ItemKinematics& k) { return k.transform().position().z; }
};

TEST_F(ItemTest, OnlyTheItemJustPlacedStartsAtASpawnItem) {
    GameplayData::SpeedIniTraffic = 15.0f;
    ItemKinematics& first = item("First");
    EventManager::OnSpawnItem();
    EXPECT_TRUE(first.running);
    EXPECT_FLOAT_EQ(first.speed, 15.0f);

    // The traffic speed changes between the two placements, so a first item still listening would
    // jump from 15 to 20 at the second event.
    GameplayData::SpeedIniTraffic = 20.0f;
    ItemKinematics& second = item("Second");
    EventManager::OnSpawnItem();
    EXPECT_FLOAT_EQ(second.speed, 20.0f);
    EXPECT_FLOAT_EQ(first.speed, 15.0f) << "a moving item no longer listens";

    // Released and placed again: it listens again, once.
    first.gameObject().setActive(false);
    first.gameObject().setActive(true);
    EventManager::OnSpawnItem();
    EXPECT_FLOAT_EQ(first.speed, 20.0f);
    // The recorder's own subscription accounts for the 1. Both items have started by now, so
    // neither may be left on the event.
    EXPECT_EQ(EventManager::SpawnItem.subscriberCount(), 1u) << "only the recorder";
}

TEST_F(ItemTest, ATimeOutBringsAnItemAt30ToRestIn100FramesAndAContinueSpeedsItUpAgain) {
    GameplayData::SpeedIniTraffic = 30.0f;
    ItemKinematics& k = item("Coin");
    EventManager::OnSpawnItem();
    frames(60, frame60);
    EXPECT_NEAR(zOf(k), 30.0f, 1e-3f) << "one second at traffic speed";

    EventManager::OnRaceTimeOut();
    // The 100 frames are split into 99 and 1 to pin the length of the stop: still moving after the
    // 99th, at rest after the 100th.
    frames(99, frame60);
    EXPECT_TRUE(k.smoothStopping);
    EXPECT_GT(k.speed, 0.0f);
    frames(1, frame60);
    EXPECT_FALSE(k.smoothStopping) << "at rest after 100 frames";
    EXPECT_FLOAT_EQ(k.speed, 0.0f);
    const float rest = zOf(k);
    frames(30, frame60);
    EXPECT_FLOAT_EQ(zOf(k), rest);

    EventManager::OnSaveMe();
    frames(99, frame60);
    EXPECT_TRUE(k.smoothResuming);
    frames(1, frame60);
    EXPECT_TRUE(k.running);
    EXPECT_FALSE(k.smoothResuming);
    EXPECT_FLOAT_EQ(k.speed, 30.0f);

    // A checkpoint just in time, 10 frames into the stop: the stop runs out first (it is the
    // mode checked first), then the item speeds up again.
    EventManager::OnRaceTimeOut();
    // 10 frames before the abort and 90 after it make up the full 100 of the stop. The resume
    // request waits meanwhile and then needs 100 frames of its own.
    frames(10, frame60);
    EventManager::OnAbortRaceTimeOut();
    frames(90, frame60);
    EXPECT_FLOAT_EQ(k.speed, 0.0f);
    EXPECT_TRUE(k.smoothResuming);
    frames(100, frame60);
    EXPECT_TRUE(k.running);
    EXPECT_FLOAT_EQ(k.speed, 30.0f);

    EventManager::OnEndRace();
    EXPECT_FALSE(k.running || k.smoothStopping || k.smoothResuming);
}

TEST_F(ItemTest, ItemsStandStillInStaticGamesWhilePausedAndOutsideARace) {
    GameplayData::SpeedIniTraffic = 30.0f;
    ItemKinematics& k = item("Coin", 50.0f);
    EventManager::OnSpawnItem();
    // Every case breaks one condition for moving. An item at speed 30 that ignored it would cover
    // 15 units in the 30 frames and end at 65 instead of 50.
    struct Case {
        GameDirection direction;
        RaceState state;
    };
    for (const Case& c :
         {Case{GameDirection::Static, RaceState::Racing}, Case{GameDirection::Forward, RaceState::Pause},
          Case{GameDirection::Forward, RaceState::Offgame}}) {
        GameplayData::GameDirection = c.direction;
        GameplayData::GameplayState = c.state;
        frames(30, frame60);
        EXPECT_FLOAT_EQ(zOf(k), 50.0f);
    }
}

TEST_F(ItemTest, AnItemSpinsAboutItsOwnAxesEveryPhysicsStepAndComesBackUnturned) {
    engine::GameObject& o = scene->createObject("Turbo");
    auto& spin = o.addComponent<ItemRotate>();
    steps(50);  // one second
    const glm::quat expected = engine::quatFromEuler({0, 100, 0});
    // A quaternion and its negative describe the same rotation, so the absolute dot product is
    // compared with 1. The expected 100 degrees in 50 steps come to 2 degrees a step.
    EXPECT_NEAR(std::abs(glm::dot(o.transform().localRotation(), expected)), 1.0f, 1e-4f);
    EXPECT_EQ(spin.myTransform, &o.transform());
    o.setActive(false);
    EXPECT_EQ(o.transform().localRotation(), glm::quat(1, 0, 0, 0));
}

}  // namespace

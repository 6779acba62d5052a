// Ray casts against real bodies: layer masks, the nearest hit, triggers, colliders on child
// objects, bodies placed by setting their transform and pooled objects parked out of play.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"

namespace {

using engine::QueryTriggerInteraction;
using engine::RaycastHit;
using physics_test::PhysicsFixture;

class RaycastTest : public PhysicsFixture {
protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        world().setLayerNames({"Default", "Player", "Opponent", "Ramp", "Item"});
    }
    bool castForward(uint32_t mask, RaycastHit& hit, float length = 100.0f,
                     QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore) {
        return world().raycast({0, 0.5f, 0}, {0, 0, 1}, length, mask, hit, triggers);
    }
};

TEST_F(RaycastTest, HonoursTheLayerMaskAndReturnsTheNearestHit) {
    auto& ramp = box("ramp", {0, 0, 8}, {3, 2, 2});
    ramp.setLayer(world().layerFromName("Ramp"));
    auto& nearOpponent = box("near", {0, 0, 15}, {2, 1.5f, 4}, 1.0f);
    auto& farOpponent = box("far", {0, 0, 30}, {2, 1.5f, 4}, 1.0f);
    nearOpponent.setLayer(world().layerFromName("Opponent"));
    farOpponent.setLayer(world().layerFromName("Opponent"));
    steps(1);

    struct Case {
        const char* name;
        uint32_t mask;
        float length;
        engine::GameObject* expected;  // null: no hit
        float distance;
    };
    const uint32_t opponents = world().layerMask({"Opponent"});
    const Case cases[] = {
        {"opponents only", opponents, 100.0f, &nearOpponent, 13.0f},
        {"ramps and opponents", world().layerMask({"Ramp", "Opponent"}), 100.0f, &ramp, 7.0f},
        {"every layer", engine::PhysicsWorld::allLayers, 100.0f, &ramp, 7.0f},
        {"players only", world().layerMask({"Player"}), 100.0f, nullptr, 0.0f},
        {"too short", opponents, 12.0f, nullptr, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        const bool found = castForward(c.mask, hit, c.length);
        ASSERT_EQ(found, c.expected != nullptr);
        if (!found) continue;
        EXPECT_EQ(hit.gameObject, c.expected);
        EXPECT_EQ(hit.collider, c.expected->getComponent<engine::BoxCollider>());
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
        EXPECT_NEAR(hit.point.y, 0.5f, 1e-4f);
        EXPECT_LT(hit.normal.z, -0.99f);
    }
}

TEST_F(RaycastTest, TriggersAreSkippedUnlessAsked) {
    auto& coin = box("coin", {0, 0, 5}, {1, 2, 1});
    coin.getComponent<engine::BoxCollider>()->setIsTrigger(true);
    auto& wall = box("wall", {0, 0, 10}, {4, 4, 1});
    steps(1);
    RaycastHit hit;
    ASSERT_TRUE(castForward(engine::PhysicsWorld::allLayers, hit));
    EXPECT_EQ(hit.gameObject, &wall);
    ASSERT_TRUE(castForward(engine::PhysicsWorld::allLayers, hit, 100.0f, QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.gameObject, &coin);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
}

TEST_F(RaycastTest, ChildColliderHitNamesTheBodysTransform) {
    auto& racer = scene->createObject("racer");
    racer.transform().setPosition({0, 0, 20});
    auto& model = scene->createObject("Model", &racer.transform());
    model.addComponent<engine::BoxCollider>().setSize({2, 2, 4});
    racer.addComponent<engine::Rigidbody>().setUseGravity(false);
    steps(1);
    RaycastHit hit;
    ASSERT_TRUE(castForward(engine::PhysicsWorld::allLayers, hit));
    EXPECT_EQ(hit.collider, model.getComponent<engine::BoxCollider>());
    EXPECT_EQ(hit.gameObject, &model);
    EXPECT_EQ(hit.transform, &racer.transform());
    EXPECT_EQ(hit.rigidbody, racer.getComponent<engine::Rigidbody>());
    EXPECT_NEAR(hit.distance, 18.0f, 1e-3f);
}

TEST_F(RaycastTest, BodyPlacedBySettingItsTransformIsFoundThereAfterTheNextStep) {
    struct Case {
        const char* name;
        float mass;  // 0: a collider without a body, as items and ramps are
    };
    const Case cases[] = {{"collider without a body", 0.0f}, {"dynamic body", 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& item = box("item", {0, 0, 10}, {2, 2, 2}, c.mass);
        steps(1);
        RaycastHit hit;
        ASSERT_TRUE(castForward(engine::PhysicsWorld::allLayers, hit));
        EXPECT_NEAR(hit.distance, 9.0f, 1e-3f);

        item.transform().setPosition({0, 0, 40});
        steps(1);
        ASSERT_TRUE(castForward(engine::PhysicsWorld::allLayers, hit));
        EXPECT_EQ(hit.gameObject, &item);
        EXPECT_NEAR(hit.distance, 39.0f, 1e-3f);
        scene->destroyImmediate(item);
    }
}

TEST_F(RaycastTest, ParkedPooledObjectsLeaveTheWorldAndComeBackWherePlaced) {
    std::vector<engine::GameObject*> pool;
    for (int i = 0; i < 200; ++i) {
        auto& copy = box("Opponent" + std::to_string(i), {-1000, -1000, -1000}, {2, 1.5f, 4}, 1.0f);
        copy.setActive(false);
        pool.push_back(&copy);
    }
    steps(1);
    EXPECT_EQ(world().bodyCount(), 0u);

    // The spawner places a copy on the road and enables it.
    engine::GameObject& copy = *pool[7];
    copy.transform().setPosition({0, 0, 25});
    copy.setActive(true);
    steps(1);
    EXPECT_EQ(world().bodyCount(), 1u);
    RaycastHit hit;
    ASSERT_TRUE(castForward(engine::PhysicsWorld::allLayers, hit));
    EXPECT_EQ(hit.gameObject, &copy);
    EXPECT_NEAR(hit.distance, 23.0f, 1e-3f);

    // Released: parked again, out of the world, no longer hit.
    copy.transform().setPosition({-1000, -1000, -1000});
    copy.setActive(false);
    steps(1);
    EXPECT_EQ(world().bodyCount(), 0u);
    EXPECT_FALSE(castForward(engine::PhysicsWorld::allLayers, hit));
}

TEST_F(RaycastTest, BoundsFollowTheTransform) {
    auto& item = box("item", {1, 2, 3}, {2, 4, 6});
    item.getComponent<engine::BoxCollider>()->setCenter({0, 1, 0});
    item.transform().setEulerAngles({0, 90, 0});
    const engine::Bounds b = item.getComponent<engine::BoxCollider>()->bounds();
    EXPECT_NEAR(b.center.y, 3.0f, 1e-5f);
    EXPECT_NEAR(b.extents.x, 3.0f, 1e-5f);  // the box's depth now lies across X
    EXPECT_NEAR(b.extents.z, 1.0f, 1e-5f);
    EXPECT_NEAR(b.max().x, 4.0f, 1e-5f);
    EXPECT_NEAR(b.min().z, 2.0f, 1e-5f);
}

}  // namespace

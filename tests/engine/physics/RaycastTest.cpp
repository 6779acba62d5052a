// Ray casts against real bodies: layer masks, the nearest hit, triggers, colliders on child
// objects, bodies placed by setting their transform and pooled objects parked out of play; the
// bound a caller may put on the distance, and the cheap look along a ray for a kind of object.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "PhysicsFixture.h"

namespace {

using engine::QueryTriggerInteraction;
using engine::RaycastHit;
using physics_test::PhysicsFixture;

// Casts rays at boxes laid out by hand and compares the hit with distances worked out from their
// positions and sizes. The set-up names the layers, and tests then pick layers by name to build
// masks. Objects are placed or changed first and steps(1) runs before the cast, so the physics
// world has taken up their poses and layers. Many casts go through castForward, whose ray starts
// at z = 0 and runs along +Z, so a hit's distance equals its z: a box at z = 15 that is 4 deep is
// hit at 13.
class RaycastTest : public PhysicsFixture {
protected:
    // The base set-up comes first because world() reaches the physics through the fixture's scene.
    void SetUp() override {
        PhysicsFixture::SetUp();
        world().setLayerNames({"Default", "Player", "Opponent", "Ramp", "Item"});
    }
    // The ray runs at a height of 0.5, off the centre line of boxes placed at y = 0, and skips
    // triggers unless the caller asks for them.
    bool castForward(uint32_t mask, RaycastHit& hit, float length = 100.0f,
                     QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore) {
        return world().raycast({0, 0.5f, 0}, {0, 0, 1}, length, mask, hit, triggers);
    }
};

TEST_F(RaycastTest, HonoursTheLayerMaskAndReturnsTheNearestHit) {
    // The near faces lie at z = 7 for the ramp, 13 for the near opponent and 28 for the far one.
    // These give the distances in the table, and a length of 12 falls just short of 13.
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
        // Asserted, because on a mismatch the lines below would read an unfilled hit or a null
        // expected object.
        ASSERT_EQ(found, c.expected != nullptr);
        if (!found) continue;
        EXPECT_EQ(hit.gameObject, c.expected);
        EXPECT_EQ(hit.collider, c.expected->getComponent<engine::BoxCollider>());
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
        EXPECT_NEAR(hit.point.y, 0.5f, 1e-4f);
        // The normal points back against the ray, out of the face that was struck.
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
    // Same ray and scene, only the trigger setting differs: the coin's near face at 4.5 now comes
    // before the wall's at 9.5.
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
    // A ray hit names the collider's own object, while its transform and rigidbody are those of
    // the parent that holds the body. Collision reports differ here: their gameObject is the
    // body's object.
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

        // Only the transform is changed, with no call on the body or collider. The following step
        // must carry the new place into the physics world, for a body and for a bare collider
        // alike.
        item.transform().setPosition({0, 0, 40});
        steps(1);
        ASSERT_TRUE(castForward(engine::PhysicsWorld::allLayers, hit));
        EXPECT_EQ(hit.gameObject, &item);
        EXPECT_NEAR(hit.distance, 39.0f, 1e-3f);
        // An item left behind at z = 40 would share that spot with the next case's item and make
        // it unclear which of the two was hit.
        scene->destroyImmediate(item);
    }
}

TEST_F(RaycastTest, ParkedPooledObjectsLeaveTheWorldAndComeBackWherePlaced) {
    std::vector<engine::GameObject*> pool;
    for (int i = 0; i < 200; ++i) {
        auto& copy = box("Opponent" + std::to_string(i), {-1000, -1000, -1000}, {2, 1.5f, 4}, 1.0f);
        // Each copy is switched off before any step has run. All 200 share one spot, so if they
        // counted as bodies they would all overlap there.
        copy.setActive(false);
        pool.push_back(&copy);
    }
    steps(1);
    EXPECT_EQ(world().bodyCount(), 0u);

    // The spawner places a copy on the road and enables it.
    engine::GameObject& copy = *pool[7];
    // The copy is moved while still inactive and enabled afterwards, so it enters the world at its
    // new place and not at the parking spot.
    copy.transform().setPosition({0, 0, 25});
    copy.setActive(true);
    steps(1);
    EXPECT_EQ(world().bodyCount(), 1u);
    RaycastHit hit;
    ASSERT_TRUE(castForward(engine::PhysicsWorld::allLayers, hit));
    EXPECT_EQ(hit.gameObject, &copy);
    // The copy is 4 deep, so its near face is at 25 - 2 = 23.
    EXPECT_NEAR(hit.distance, 23.0f, 1e-3f);

    // Released: parked again, out of the world, no longer hit.
    copy.transform().setPosition({-1000, -1000, -1000});
    copy.setActive(false);
    steps(1);
    EXPECT_EQ(world().bodyCount(), 0u);
    EXPECT_FALSE(castForward(engine::PhysicsWorld::allLayers, hit));
}

// No step is run here: the bounds must come straight from the current transform and collider
// settings.
TEST_F(RaycastTest, BoundsFollowTheTransform) {
    auto& item = box("item", {1, 2, 3}, {2, 4, 6});
    item.getComponent<engine::BoxCollider>()->setCenter({0, 1, 0});
    // Half sizes (1, 2, 3) turned 90 degrees about Y become (3, 2, 1). The raised centre is at (1,
    // 3, 3), which gives a maximum x of 1 + 3 = 4 and a minimum z of 3 - 1 = 2.
    item.transform().setEulerAngles({0, 90, 0});
    const engine::Bounds b = item.getComponent<engine::BoxCollider>()->bounds();
    EXPECT_NEAR(b.center.y, 3.0f, 1e-5f);
    EXPECT_NEAR(b.extents.x, 3.0f, 1e-5f);  // the box's depth now lies across X
    EXPECT_NEAR(b.extents.z, 1.0f, 1e-5f);
    EXPECT_NEAR(b.max().x, 4.0f, 1e-5f);
    EXPECT_NEAR(b.min().z, 2.0f, 1e-5f);
}

TEST_F(RaycastTest, AHitNearerThanTheBoundIsTheSameHitAndFartherOnesNeedNotBeReported) {
    auto& nearBox = box("near", {0, 0, 8}, {2, 2, 2});
    auto& farBox = box("far", {0, 0, 30}, {2, 2, 2});
    farBox.setLayer(world().layerFromName("Opponent"));
    steps(1);
    const uint32_t all = engine::PhysicsWorld::allLayers;
    RaycastHit unbounded;
    // The cast without a bound comes before the table because its distance serves twice: to build
    // the tightest bound that still allows the hit, and as the exact value to compare with.
    ASSERT_TRUE(castForward(all, unbounded));

    struct Case {
        const char* name;
        uint32_t mask;
        float nearerThan;
        engine::GameObject* expected;  // null: nothing nearer than the bound
    };
    // The near faces are at 7 and 29, so a bound of 5 excludes both boxes and 20 admits only the
    // near one. nextafter gives the next float above the hit distance, the smallest bound that is
    // still greater than it.
    const Case cases[] = {
        {"no bound", all, std::numeric_limits<float>::infinity(), &nearBox},
        {"bound past the near box", all, 20.0f, &nearBox},
        {"bound just past the hit", all, std::nextafter(unbounded.distance, 100.0f), &nearBox},
        {"bound before every box", all, 5.0f, nullptr},
        {"only the far box, bound before it", world().layerMask({"Opponent"}), 20.0f, nullptr},
        {"only the far box, bound past it", world().layerMask({"Opponent"}), 50.0f, &farBox},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        const bool found = world().raycast({0, 0.5f, 0}, {0, 0, 1}, 100.0f, c.mask, hit,
                                           QueryTriggerInteraction::Ignore, c.nearerThan);
        ASSERT_EQ(found, c.expected != nullptr);
        if (!found) continue;
        EXPECT_EQ(hit.gameObject, c.expected);
        if (c.expected == &nearBox) {
            // Compared exactly, since a bound may cut the search short but must not alter how the
            // distance is calculated.
            EXPECT_EQ(hit.distance, unbounded.distance);  // to the last bit
        }
    }
}

TEST_F(RaycastTest, MayHitAlongRaySaysNoOnlyWhenTheCastCannotReturnAWantedObject) {
    auto& ramp = box("ramp", {0, 0, 20}, {3, 2, 2});
    ramp.setLayer(world().layerFromName("Ramp"));
    auto& car = box("car", {0, 0, 10}, {2, 1.5f, 4}, 1.0f);
    car.setLayer(world().layerFromName("Opponent"));
    // This box covers x = 5 to 7, so it is on a wanted layer and within reach but well off a ray
    // at x = 0.
    auto& beside = box("beside", {6, 0, 15}, {2, 1.5f, 4});
    beside.setLayer(world().layerFromName("Ramp"));
    auto& coin = box("coin", {0, 0, 30}, {1, 1, 1});
    coin.getComponent<engine::BoxCollider>()->setIsTrigger(true);
    steps(1);
    const uint32_t rampsAndCars = world().layerMask({"Ramp", "Opponent"});

    struct Case {
        const char* name;
        const engine::GameObject* wanted;
        uint32_t mask;
        float length;
        QueryTriggerInteraction triggers;
        bool maybe;
    };
    // A yes means only "perhaps": the ramp behind the car gets one although a real cast would
    // return the car. A no must be certain, as for the ramp whose near face at 19 lies beyond a
    // length of 15.
    const Case cases[] = {
        {"the car, nearest on the ray", &car, rampsAndCars, 100.0f, QueryTriggerInteraction::Ignore, true},
        {"the ramp behind the car", &ramp, rampsAndCars, 100.0f, QueryTriggerInteraction::Ignore, true},
        {"the ramp beyond the ray's end", &ramp, rampsAndCars, 15.0f, QueryTriggerInteraction::Ignore, false},
        {"the ramp on a layer left out", &ramp, world().layerMask({"Opponent"}), 100.0f,
         QueryTriggerInteraction::Ignore, false},
        {"a ramp beside the ray", &beside, rampsAndCars, 100.0f, QueryTriggerInteraction::Ignore, false},
        {"a trigger, triggers ignored", &coin, engine::PhysicsWorld::allLayers, 100.0f,
         QueryTriggerInteraction::Ignore, false},
        {"a trigger, triggers asked for", &coin, engine::PhysicsWorld::allLayers, 100.0f,
         QueryTriggerInteraction::Collide, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The wanted object is recognised by its address; a caller can pass any test on the object
        // instead.
        auto wanted = [&](const engine::GameObject& o) { return &o == c.wanted; };
        EXPECT_EQ(world().mayHitAlongRay({0, 0.5f, 0}, {0, 0, 1}, c.length, c.mask, wanted, c.triggers),
                  c.maybe);
    }
}

TEST_F(RaycastTest, ScatteredTurnedBoxesGiveTheNearestHitOfThoseTriedOneByOne) {
    // One layer per box, so a cast on one layer meets that box alone: the nearest of those casts
    // is what the cast on every layer must return, body skipping and all; and a "no" from the
    // cheap look along the ray must mean the cast returns no such box.
    std::vector<std::string> names;
    // Box i goes on layer i, so the mask 1u << i used below selects exactly that box.
    for (int i = 0; i < 24; ++i)
        names.push_back("L" + std::to_string(i));
    world().setLayerNames(names);
    std::vector<engine::GameObject*> boxes;
    for (int i = 0; i < 24; ++i) {
        // Sines and cosines of the index scatter the boxes the same way on every run: x within 3
        // and y within 1 of the axis, z from 4 to 61.5. Every third box gets a mass, so bodies and
        // bare colliders are mixed.
        const float a = static_cast<float>(i);
        auto& b =
            box("b" + std::to_string(i), {std::sin(a * 1.7f) * 3.0f, std::cos(a * 2.3f), 4.0f + a * 2.5f},
                {1.0f + 0.3f * std::fmod(a, 3.0f), 1.0f, 0.5f + 0.2f * std::fmod(a, 4.0f)},
                i % 3 == 0 ? 1.0f : 0.0f);
        b.transform().setEulerAngles({a * 13.0f, a * 29.0f, a * 7.0f});
        b.setLayer(i);
        boxes.push_back(&b);
    }
    steps(1);
    int raysThatHit = 0;
    for (int r = 0; r < 40; ++r) {
        SCOPED_TRACE(r);
        const float t = static_cast<float>(r);
        const glm::vec3 origin{std::sin(t) * 2.0f, std::cos(t * 0.7f) * 0.8f, 0.0f};
        // The direction is slightly longer than 1 because of its tilt. Every cast for this ray is
        // given the same vector, so their distances can be compared.
        const glm::vec3 direction{std::sin(t * 0.3f) * 0.05f, std::cos(t * 1.1f) * 0.03f, 1.0f};
        RaycastHit best;
        bool any = false;
        // Finds the expected answer the slow way, one box at a time, keeping the smallest
        // distance. The flag covers the first hit, when there is no best distance yet.
        for (int i = 0; i < 24; ++i) {
            RaycastHit one;
            if (world().raycast(origin, direction, 100.0f, 1u << i, one) &&
                (!any || one.distance < best.distance)) {
                best = one;
                any = true;
            }
        }
        RaycastHit hit;
        // Also checks the misses: if no single layer was hit, the cast on all layers must find
        // nothing either.
        ASSERT_EQ(world().raycast(origin, direction, 100.0f, engine::PhysicsWorld::allLayers, hit), any);
        if (!any) continue;
        ++raysThatHit;
        EXPECT_EQ(hit.gameObject, best.gameObject);
        EXPECT_EQ(hit.distance, best.distance);
        auto isHit = [&](const engine::GameObject& o) { return &o == hit.gameObject; };
        // The check goes one way only. An object that the cast did return must get a yes, while a
        // yes for one it did not return would be allowed.
        EXPECT_TRUE(
            world().mayHitAlongRay(origin, direction, 100.0f, engine::PhysicsWorld::allLayers, isHit));
    }
    // Rays that miss skip the comparisons above, so without this floor the test could pass having
    // compared nothing.
    EXPECT_GE(raysThatHit, 20);  // the scatter really lies across the rays
}

}  // namespace

// World and local poses through a hierarchy, axes and moves.
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "support/SceneFixture.h"

namespace {

using testing_support::SceneFixture;
using Transforms = SceneFixture;

// Poses are set on scene objects in one space and read back in the other, through a child or as
// axes. Vectors are compared component by component within 0.0001, because rotations computed in
// floating point seldom land on exact values. The steps of a test build on each other, so moving
// one changes the numbers expected after it.
void expectNear(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, 1e-4f))) << a.x << "," << a.y << "," << a.z;
}

TEST_F(Transforms, ChildFollowsParentPoseAndScale) {
    auto& parent = scene->createObject("p").transform();
    auto& child = scene->createObject("c", &parent).transform();
    child.setLocalPosition({0, 0, 2});
    parent.setPosition({1, 0, 0});
    parent.setEulerAngles({0, 90, 0});  // forward (+Z) turns to +X
    parent.setLocalScale({2, 2, 2});
    expectNear(parent.forward(), {1, 0, 0});
    expectNear(parent.right(), {0, 0, -1});
    // The local (0, 0, 2) is scaled by 2 to (0, 0, 4), turned to (4, 0, 0) and shifted by the
    // parent's (1, 0, 0), which gives (5, 0, 0).
    expectNear(child.position(), {5, 0, 0});
    expectNear(child.lossyScale(), {2, 2, 2});
    // This is the parent's own origin, so the local position must be zero whatever the rotation
    // and scale.
    child.setPosition({1, 0, 0});
    expectNear(child.localPosition(), {0, 0, 0});
}

TEST_F(Transforms, ReparentKeepsWorldPoseWhenAsked) {
    auto& a = scene->createObject("a").transform();
    auto& b = scene->createObject("b").transform();
    a.setPosition({0, 0, 10});
    b.setPosition({3, 0, 0});
    // Keeping the world pose rewrites the local one: (3, 0, 0) - (0, 0, 10) = (3, 0, -10).
    // Detaching with false then keeps those local numbers, and without a parent they become the
    // world position.
    b.setParent(&a, true);
    expectNear(b.position(), {3, 0, 0});
    expectNear(b.localPosition(), {3, 0, -10});
    b.setParent(nullptr, false);
    expectNear(b.position(), {3, 0, -10});
    a.setParent(&a);  // refused
    EXPECT_EQ(a.parent(), nullptr);
}

TEST_F(Transforms, TranslateAndRotateInOwnOrWorldAxes) {
    auto& t = scene->createObject("t").transform();
    t.setEulerAngles({0, 90, 0});
    // The object faces +X after the turn, so a step along its own +Z moves it to (1, 0, 0); the
    // same step in world axes below adds to Z instead.
    t.translate({0, 0, 1}, engine::Space::Self);
    expectNear(t.position(), {1, 0, 0});
    t.translate({0, 0, 1}, engine::Space::World);
    expectNear(t.position(), {1, 0, 1});
    t.rotate({0, -90, 0}, engine::Space::World);
    expectNear(t.forward(), {0, 0, 1});
    t.setEulerAngles({30, 45, 10});
    expectNear(t.eulerAngles(), {30, 45, 10});
}

TEST_F(Transforms, ChangeStampMovesWithAncestors) {
    auto& p = scene->createObject("p").transform();
    auto& c = scene->createObject("c", &p).transform();
    const auto before = c.changeStamp();
    p.setPosition({0, 1, 0});
    // Only the parent was moved. The stamps are compared for being different, so no size or
    // direction of the change is assumed.
    EXPECT_NE(c.changeStamp(), before);
}

}  // namespace

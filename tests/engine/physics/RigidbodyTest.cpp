// Rigidbody on real Bullet bodies: force modes, freezing by kinematic flag, frozen axes,
// explosions, drag and the interpolated render pose.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "PhysicsFixture.h"

namespace {

using engine::ForceMode;
using engine::RigidbodyConstraints;
using physics_test::PhysicsFixture;

// Applies forces, constraints and moves to single bodies and compares the result with values
// worked out by hand. body() fetches the Rigidbody that box() added, so it may be used only on
// boxes made with a mass; box() also turns gravity off, and tests that want it turn it on again.
// Some checks read the body straight after a call, others only after steps() has let the
// simulation act. Loops either space their objects apart or destroy them at the end of each round,
// so that one case cannot disturb the next.
class RigidbodyTest : public PhysicsFixture {};

TEST_F(RigidbodyTest, VelocityChangeIgnoresMassAndImpulseIsDividedByIt) {
    const float masses[] = {0.25f, 1.0f, 4.0f, 1000.0f};
    float x = 0.0f;
    for (float mass : masses) {
        SCOPED_TRACE(mass);
        x += 10.0f;
        auto& a = box("velocityChange", {x, 0, 0}, {1, 1, 1}, mass);
        auto& b = box("impulse", {x, 0, 10}, {1, 1, 1}, mass);
        // Both boxes get the same number, 8. As a velocity change it gives 8 units per second at
        // any mass; as an impulse it is divided, giving 32 at mass 0.25 and 0.008 at mass 1000.
        body(a).addForce({0, 0, 8}, ForceMode::VelocityChange);
        body(b).addForce({0, 0, 8}, ForceMode::Impulse);
        steps(1);
        EXPECT_NEAR(body(a).velocity().z, 8.0f, 1e-5f);
        EXPECT_NEAR(body(b).velocity().z, 8.0f / mass, 1e-5f);
        // The simulation moved them by one step of that speed.
        EXPECT_NEAR(a.transform().position().z, 8.0f * 0.02f, 1e-5f);
        // This box started at z = 10, so the start is taken off to leave the distance moved in one
        // step.
        EXPECT_NEAR(b.transform().position().z - 10.0f, 8.0f / mass * 0.02f, 1e-5f);
    }
}

TEST_F(RigidbodyTest, KinematicBodyKeepsStillAndTakesBackItsVelocity) {
    auto& racer = box("racer", {0, 10, 0}, {2, 1.5f, 4}, 50.0f);
    auto& rb = body(racer);
    rb.setUseGravity(true);
    rb.setVelocity({1, 0, 20});
    steps(3);
    // Both velocities are read before the body turns kinematic, so that they can be put back by
    // hand on release.
    const glm::vec3 saved = rb.velocity();
    const glm::vec3 savedAngular = rb.angularVelocity();
    rb.setIsKinematic(true);
    const glm::vec3 frozenAt = racer.transform().position();
    for (int i = 0; i < 25; ++i) {
        // Each impulse would add 10 units per second at mass 50. The body must ignore them and
        // also not store them up, which the velocity checks after the release would reveal.
        rb.addForce({500, 500, 500}, ForceMode::Impulse);
        rb.addForce({0, 3, 0}, ForceMode::VelocityChange);
        steps(1);
    }
    EXPECT_EQ(racer.transform().position(), frozenAt);
    EXPECT_EQ(rb.position(), frozenAt);

    rb.setIsKinematic(false);
    rb.setVelocity(saved);
    rb.setAngularVelocity(savedAngular);
    // Read back before any step, so it must be exactly what was set. The step that follows may add
    // only gravity, 9.81 * 0.02 = 0.1962 downward.
    EXPECT_EQ(rb.velocity(), saved);
    steps(1);
    EXPECT_NEAR(rb.velocity().x, saved.x, 1e-5f);
    EXPECT_NEAR(rb.velocity().z, saved.z, 1e-5f);
    EXPECT_NEAR(rb.velocity().y, saved.y - 9.81f * 0.02f, 1e-4f);
    EXPECT_NEAR(racer.transform().position().z, frozenAt.z + saved.z * 0.02f, 1e-3f);
}

struct FreezeCase {
    const char* name;
    uint32_t constraints;
};

TEST_F(RigidbodyTest, FrozenAxesHoldAgainstGravityAndAHit) {
    const FreezeCase cases[] = {
        {"position Y", RigidbodyConstraints::FreezePositionY},
        {"position X and Y", RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionY},
        {"everything", RigidbodyConstraints::FreezeAll},
    };
    float z = 0.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        z += 50.0f;
        auto& target = box("target", {0, 5, z}, {2, 1.5f, 4}, 10.0f);
        body(target).setUseGravity(true);
        body(target).setConstraints(c.constraints);
        // A heavy box strikes the target's corner from the front-left, going right and back.
        auto& hammer = box("hammer", {-3, 5.5f, z + 5}, {1, 1, 1}, 100.0f);
        body(hammer).setVelocity({15, 0, -15});
        const glm::vec3 start = target.transform().position();
        steps(40);
        const glm::vec3 end = target.transform().position();
        // The row's own mask decides what to check: a frozen axis must hold its start value, and a
        // free Z must have moved back, which proves that the hammer landed.
        if (c.constraints & RigidbodyConstraints::FreezePositionX) {
            EXPECT_FLOAT_EQ(end.x, start.x);
        }
        if (c.constraints & RigidbodyConstraints::FreezePositionY) {
            EXPECT_FLOAT_EQ(end.y, start.y);
        }
        if (c.constraints & RigidbodyConstraints::FreezePositionZ) {
            EXPECT_FLOAT_EQ(end.z, start.z);
        } else {
            EXPECT_LT(end.z, start.z - 0.1f);
        }
        // Comparing with the whole mask asks for every rotation bit; a bare & would also accept a
        // row that froze only some of them.
        if ((c.constraints & RigidbodyConstraints::FreezeRotation) == RigidbodyConstraints::FreezeRotation) {
            EXPECT_NEAR(glm::angle(target.transform().rotation()), 0.0f, 1e-5f);
        }
        // Setting a velocity on a frozen axis does not move it either.
        body(target).setVelocity({3, 3, 3});
        // Every row freezes Y, so this needs no condition. It is read without a step: the frozen
        // part is dropped when the velocity is set.
        EXPECT_EQ(body(target).velocity().y, 0.0f);
        scene->destroyImmediate(target);
        scene->destroyImmediate(hammer);
    }
}

TEST_F(RigidbodyTest, ExplosionPushesAwayFromTheLoweredCentreAndFadesToTheRadius) {
    struct Case {
        glm::vec3 position;
        glm::vec3 expected;  // velocity after the push
    };
    const glm::vec3 centre(0, 0, 0);
    const float force = 10.0f, radius = 5.0f, upwards = 1.0f;
    // Strength fades with the distance from the true centre, while the direction is taken from a
    // point lowered by upwards. At distance 4 that leaves 1 - 4/5 = 20% of 10, along (0, 0, -4) -
    // (0, -1, 0).
    const Case cases[] = {
        // 2 units away: 60% of the force, along (2, 0, 0) - (0, -1, 0) normalised.
        {{2, 0, 0}, 6.0f * glm::normalize(glm::vec3(2, 1, 0))},
        {{0, 0, -4}, 2.0f * glm::normalize(glm::vec3(0, 1, -4))},
        {{0, 0, 5.5f}, {0, 0, 0}},  // beyond the radius
    };
    for (const auto& c : cases) {
        auto& object = box("wreck", c.position, {0.5f, 0.5f, 0.5f}, 3.0f);
        // VelocityChange leaves the mass of 3 out of the sum, and the new velocity can be read at
        // once without a step.
        body(object).addExplosionForce(force, centre, radius, upwards, ForceMode::VelocityChange);
        const glm::vec3 v = body(object).velocity();
        EXPECT_NEAR(v.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(v.y, c.expected.y, 1e-4f);
        EXPECT_NEAR(v.z, c.expected.z, 1e-4f);
        scene->destroyImmediate(object);
    }
}

TEST_F(RigidbodyTest, ExplosionMeasuresFromTheCentreOfTheBoxes) {
    // The pivot sits at the origin but the box (the centre of mass) is 4 units up.
    auto& object = scene->createObject("offset");
    object.addComponent<engine::BoxCollider>().setCenter({0, 4, 0});
    auto& rb = object.addComponent<engine::Rigidbody>();
    rb.setUseGravity(false);
    EXPECT_NEAR(glm::length(rb.worldCenterOfMass() - glm::vec3(0, 4, 0)), 0.0f, 1e-5f);
    // From the centre of mass the distance is 4, leaving 20% of 10, which is 2. Measured from the
    // pivot it would be 0 and the push would have full strength.
    rb.addExplosionForce(10.0f, {0, 0, 0}, 5.0f, 0.0f, ForceMode::VelocityChange);
    EXPECT_NEAR(rb.velocity().y, 2.0f, 1e-4f);
}

TEST_F(RigidbodyTest, DragSlowsByOneOverOnePlusDragTimesStep) {
    auto& object = box("dragged", {0, 0, 0}, {1, 1, 1}, 1.0f);
    body(object).setDrag(2.0f);
    body(object).setVelocity({0, 0, 10});
    steps(5);
    // Each step divides the speed by 1.04, so five steps bring 10 down to about 8.22.
    EXPECT_NEAR(body(object).velocity().z, 10.0f * std::pow(1.0f / (1.0f + 2.0f * 0.02f), 5.0f), 1e-4f);
}

TEST_F(RigidbodyTest, InterpolatedPoseLiesBetweenTheLastTwoSteps) {
    auto& object = box("mover", {0, 0, 0}, {1, 1, 1}, 1.0f);
    body(object).setVelocity({0, 0, 10});
    steps(2);     // z = 0.4 after two steps
    frame(0.01);  // half a step owed: no step, halfway between z = 0.2 and z = 0.4
    // The transform keeps the pose of the last step; only the interpolated pose lags behind for
    // drawing.
    EXPECT_NEAR(object.transform().position().z, 0.4f, 1e-4f);
    EXPECT_NEAR(body(object).interpolatedPosition().z, 0.3f, 1e-4f);
    EXPECT_NEAR(glm::angle(body(object).interpolatedRotation()), 0.0f, 1e-5f);
}

TEST_F(RigidbodyTest, MoveRotationTurnsADynamicBodyAndKeepsItsVelocity) {
    auto& object = box("turner", {0, 0, 0}, {2, 1.5f, 4}, 1.0f);
    body(object).setVelocity({0, 0, 10});
    const glm::quat yaw = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0));
    body(object).moveRotation(yaw);
    steps(1);
    // Undoing the wanted turn leaves only the error, whose angle should be near zero. The velocity
    // stays along world Z and does not turn with the body.
    EXPECT_NEAR(glm::angle(glm::inverse(yaw) * body(object).rotation()), 0.0f, 1e-3f);
    EXPECT_NEAR(body(object).velocity().z, 10.0f, 1e-4f);
}

// Lifts a racer by moving its transform each step, as the ramp climb does.
class Lift : public engine::Component {
public:
    // Runs once per fixed step, so 20 steps raise the object by 20 * 0.05 = 1.
    void fixedUpdate() override { transform().translate({0, 0.05f, 0}); }
};

TEST_F(RigidbodyTest, BodyLiftedByItsTransformRisesAndKeepsItsSpeed) {
    auto& racer = box("racer", {0, 0, 0}, {2, 1.5f, 4}, 1.0f);
    // Freezing Y stops the simulation from moving the body up or down, yet a change made through
    // the transform must still get through.
    body(racer).setConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    body(racer).setVelocity({0, 0, 20});
    racer.addComponent<Lift>();
    steps(20);
    EXPECT_NEAR(racer.transform().position().y, 1.0f, 1e-4f);
    EXPECT_NEAR(racer.transform().position().z, 20.0f * 0.02f * 20.0f, 1e-3f);
    EXPECT_NEAR(body(racer).velocity().z, 20.0f, 1e-4f);
    // The body's own position is checked besides the transform's, so the two cannot have drifted
    // apart.
    EXPECT_NEAR(body(racer).position().y, 1.0f, 1e-4f);
}

TEST_F(RigidbodyTest, KinematicMovePositionPushesADynamicBody) {
    auto& pusher = box("pusher", {0, 0, 0}, {2, 2, 2}, 1.0f);
    body(pusher).setIsKinematic(true);
    auto& crate = box("crate", {0, 0, 2.5f}, {1, 1, 1}, 1.0f);
    for (int i = 1; i <= 20; ++i) {
        // The target is an absolute place, 0.1 further on each time, and is given before the step
        // that carries it out. The pusher's front reaches the crate's back at z = 2 in the tenth
        // step.
        body(pusher).movePosition({0, 0, 0.1f * static_cast<float>(i)});
        steps(1);
    }
    EXPECT_NEAR(pusher.transform().position().z, 2.0f, 1e-4f);
    // Just touching would put the crate's centre at 3.5; the limit of 3.4 leaves room for a slight
    // overlap.
    EXPECT_GT(crate.transform().position().z, 3.4f);  // kept ahead of the front face, now at z = 3
}

TEST_F(RigidbodyTest, BadMassIsRefusedAndTheOldOneKept) {
    auto& rb = scene->createObject("heavy").addComponent<engine::Rigidbody>();
    rb.setMass(5.0f);
    // Negative and zero masses are both ignored without an exception, and the second refusal must
    // not disturb the value any more than the first.
    rb.setMass(-1.0f);
    rb.setMass(0.0f);
    EXPECT_EQ(rb.mass(), 5.0f);
}

}  // namespace

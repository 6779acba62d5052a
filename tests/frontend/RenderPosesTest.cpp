// Smooth render poses: what moves in fixed steps (the race camera) is drawn between its last two step
// poses, a jump between the steps is drawn at once, and bodies are drawn at their interpolated pose.
#include "frontend/RenderPoses.h"

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderPose.h"
#include "support/SceneFixture.h"

namespace {

// Moves its object one unit along X per physics step, as the race camera moves.
class StepMover : public engine::Behaviour {
public:
    void fixedUpdate() override {
        transform().setPosition(transform().position() + glm::vec3(1.0f, 0.0f, 0.0f));
    }
};

class RenderPosesTest : public testing_support::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        scene->getOrAddSystem<engine::PhysicsWorld>();
        poses = &scene->addSystem<frontend::RenderPoses>(*scene);
    }
    static glm::vec3 drawnAt(const engine::GameObject& o) {
        glm::vec3 p;
        glm::quat r;
        engine::RenderPose::worldPose(o.transform(), p, r);
        return p;
    }
    frontend::RenderPoses* poses = nullptr;
};

TEST_F(RenderPosesTest, StepMovesAreDrawnAtAnEvenPaceAt60Fps) {
    auto& camera = scene->createObject("Camera");
    camera.addComponent<StepMover>();
    poses->followSteps(camera);
    frames(3);
    // 50 steps a second drawn 60 times a second: the transform moves 1, 1, 1, 0, 1, 1 ... units a
    // frame, the drawn pose 5/6 of a unit every frame.
    float last = drawnAt(camera).x;
    for (int i = 0; i < 30; ++i) {
        frame();
        const float now = drawnAt(camera).x;
        EXPECT_NEAR(now - last, 50.0f / 60.0f, 1e-3f) << "frame " << i;
        EXPECT_LE(now, camera.transform().position().x) << "never ahead of the last step";
        last = now;
    }
}

TEST_F(RenderPosesTest, AJumpBetweenTheStepsIsDrawnAtOnce) {
    auto& camera = scene->createObject("Camera");
    auto& mover = camera.addComponent<StepMover>();
    poses->followSteps(camera);
    frames(5);
    mover.setEnabled(false);
    camera.transform().setPosition({100.0f, 5.0f, -12.0f});  // a race start placing the camera
    const glm::vec3 placed{100.0f, 5.0f, -12.0f};
    EXPECT_LT(glm::distance(drawnAt(camera), placed), 1e-4f);
    frame();
    EXPECT_LT(glm::distance(drawnAt(camera), placed), 1e-4f) << "no sweep from the old place";
    mover.setEnabled(true);
    frames(3);
    EXPECT_GT(drawnAt(camera).x, 100.0f);
    EXPECT_LT(drawnAt(camera).x, camera.transform().position().x + 1e-4f);
}

TEST_F(RenderPosesTest, BodiesAreDrawnBetweenTheirStepsAndOtherObjectsAtTheirTransform) {
    auto& car = scene->createObject("Car");
    auto& body = car.addComponent<engine::Rigidbody>();
    body.setUseGravity(false);
    car.addComponent<engine::BoxCollider>();
    auto& sign = scene->createObject("Sign");
    sign.transform().setPosition({3.0f, 0.0f, 7.0f});
    frame();
    body.setVelocity({0.0f, 0.0f, 30.0f});
    frames(4);
    EXPECT_NEAR(drawnAt(car).z, body.interpolatedPosition().z, 1e-5f);
    EXPECT_LT(drawnAt(car).z, car.transform().position().z) << "between the last two steps";
    EXPECT_EQ(drawnAt(sign), glm::vec3(3.0f, 0.0f, 7.0f));
}

TEST_F(RenderPosesTest, TheSourceGoesWithTheScene) {
    EXPECT_TRUE(engine::RenderPose::hasSource());
    tearDownScene();
    EXPECT_FALSE(engine::RenderPose::hasSource());
}

}  // namespace

// Render poses: a body's interpolated pose replaces its transform, and its children follow it.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/render/RenderPose.h"
#include "support/SceneFixture.h"

namespace {

class RenderPoseTest : public testing_support::SceneFixture {
protected:
    void TearDown() override {
        engine::RenderPose::clearSource();
        SceneFixture::TearDown();
    }
};

TEST_F(RenderPoseTest, WithoutASourceObjectsAreDrawnAtTheirTransform) {
    auto& parent = scene->createObject("Car");
    parent.transform().setPosition({1, 0, 5});
    auto& wheel = scene->createObject("Wheel", &parent.transform());
    wheel.transform().setLocalPosition({0.8f, 0.3f, 1.2f});
    const glm::vec4 at = engine::RenderPose::worldMatrix(wheel.transform()) * glm::vec4(0, 0, 0, 1);
    EXPECT_NEAR(at.x, 1.8f, 1e-5f);
    EXPECT_NEAR(at.z, 6.2f, 1e-5f);
}

TEST_F(RenderPoseTest, ABodysPoseMovesItAndItsChildren) {
    auto& car = scene->createObject("Car");
    car.transform().setPosition({0, 0, 5});
    auto& wheel = scene->createObject("Wheel", &car.transform());
    wheel.transform().setLocalPosition({1, 0, 0});
    const int carId = car.instanceId();
    // The body is drawn half a step behind its transform, turned a quarter to the right.
    engine::RenderPose::setSource([carId](const engine::GameObject& o, glm::vec3& p, glm::quat& r) {
        if (o.instanceId() != carId) return false;
        p = {0, 0, 4};
        r = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
        return true;
    });
    const glm::vec4 carAt = engine::RenderPose::worldMatrix(car.transform()) * glm::vec4(0, 0, 0, 1);
    EXPECT_NEAR(carAt.z, 4.0f, 1e-5f);
    const glm::vec4 wheelAt = engine::RenderPose::worldMatrix(wheel.transform()) * glm::vec4(0, 0, 0, 1);
    EXPECT_NEAR(wheelAt.x, 0.0f, 1e-5f);
    EXPECT_NEAR(wheelAt.z, 3.0f, 1e-5f);  // local +X turned to world -Z
    glm::vec3 p;
    glm::quat r;
    engine::RenderPose::worldPose(wheel.transform(), p, r);
    EXPECT_NEAR(p.z, 3.0f, 1e-5f);
}

}  // namespace

// Culling boxes against a camera's view volume, and the box placement it relies on.
#include <gtest/gtest.h>

#include <glm/ext/matrix_transform.hpp>
#include <glm/trigonometric.hpp>

#include "engine/render/Aabb.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "support/SceneFixture.h"

namespace {

// Checks which boxes a camera's frustum accepts, where world points land on the screen, and how a
// box is bounded again after a transform. Boxes are given by centre and half size, so a centre z
// of 10 with half size 1 spans 9 to 11. The frustum comes from a real camera object placed in the
// fixture's scene, by way of its projection and view matrices.
engine::Aabb box(glm::vec3 center, glm::vec3 half) {
    return {center - half, center + half};
}

class FrustumTest : public testing_support::SceneFixture {
protected:
    // A camera at the origin looking along +Z: 60 degrees vertical, 16:9, planes 0.3 and 200.
    engine::Frustum cameraFrustum(glm::vec3 position = {}, glm::vec3 euler = {}) {
        auto& object = scene->createObject("Camera");
        object.transform().setPosition(position);
        object.transform().setEulerAngles(euler);
        auto& camera = object.addComponent<engine::Camera>();
        // Only the far plane is set; the field of view and near plane stay at the camera's
        // defaults, which the cases rely on.
        camera.farClipPlane = 200.0f;
        // The view matrix stands on the right so that it applies first, taking world points into
        // camera space before projection.
        return engine::Frustum::fromViewProjection(camera.projectionMatrix(16.0f / 9.0f) *
                                                   camera.worldToCameraMatrix());
    }
};

TEST_F(FrustumTest, BoxesInsideAndOutsideTheView) {
    const engine::Frustum f = cameraFrustum();
    struct Case {
        const char* what;
        engine::Aabb bounds;
        bool seen;
    };
    // At depth 10 the view reaches 10 * tan(30°) * 16/9, about 10.3, to each side. The box poking
    // in from the left ends at x = -9 and is seen, while the one centred at -100 is far outside.
    const Case cases[] = {
        {"ahead", box({0, 0, 10}, {1, 1, 1}), true},
        {"behind", box({0, 0, -10}, {1, 1, 1}), false},
        {"past the far plane", box({0, 0, 260}, {5, 5, 5}), false},
        {"straddling the far plane", box({0, 0, 200}, {5, 5, 5}), true},
        {"far to the left", box({-100, 0, 10}, {1, 1, 1}), false},
        {"far to the right", box({100, 0, 10}, {1, 1, 1}), false},
        {"above the top", box({0, 40, 20}, {1, 1, 1}), false},
        {"poking in from the left edge", box({-15, 0, 10}, {6, 1, 1}), true},
        {"around the camera", box({0, 0, 0}, {50, 50, 50}), true},
        {"straddling the near plane", box({0, 0, 0}, {0.5f, 0.5f, 0.5f}), true},
        {"empty", engine::Aabb{}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(f.intersects(c.bounds), c.seen) << c.what;
}

TEST_F(FrustumTest, PlusXIsOnTheRightOfTheScreen) {
    auto& object = scene->createObject("Camera");
    auto& camera = object.addComponent<engine::Camera>();
    const glm::vec3 right = camera.worldToScreenPoint({2, 0, 10}, 1280, 720);
    const glm::vec3 centre = camera.worldToScreenPoint({0, 0, 10}, 1280, 720);
    const glm::vec3 up = camera.worldToScreenPoint({0, 2, 10}, 1280, 720);
    EXPECT_NEAR(centre.x, 640.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 360.0f, 1e-3f);
    // The z result is the distance in front of the camera, not a 0 to 1 depth.
    EXPECT_NEAR(centre.z, 10.0f, 1e-4f);
    EXPECT_GT(right.x, 640.0f);
    // Screen y grows upward.
    EXPECT_GT(up.y, 360.0f);
}

TEST_F(FrustumTest, ATurnedCameraSeesWhatItFaces) {
    const engine::Frustum f = cameraFrustum({0, 3, -7}, {0, 90, 0});  // yawed to look along +X
    EXPECT_TRUE(f.intersects(box({20, 3, -7}, {1, 1, 1})));
    // An unturned camera would see this box, so the check fails if the yaw is ignored.
    EXPECT_FALSE(f.intersects(box({0, 3, 20}, {1, 1, 1})));
}

TEST(BoundsTest, PlacedBoxesCoverTheirTurnedCorners) {
    const engine::Aabb unit{{-1, -0.5f, -2}, {1, 0.5f, 2}};
    const glm::mat4 yaw90 = glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(0, 1, 0));
    // The turn applies first, then the move. It swaps the half sizes 1 and 2, giving x from 8 to
    // 12 and z from -1 to 1.
    const engine::Aabb turned = unit.transformed(glm::translate(glm::mat4(1.0f), {10, 0, 0}) * yaw90);
    EXPECT_NEAR(turned.min.x, 8.0f, 1e-4f);
    EXPECT_NEAR(turned.max.x, 12.0f, 1e-4f);
    EXPECT_NEAR(turned.min.z, -1.0f, 1e-4f);
    EXPECT_NEAR(turned.max.z, 1.0f, 1e-4f);
    EXPECT_TRUE(engine::Aabb{}.transformed(yaw90).empty());
}

}  // namespace

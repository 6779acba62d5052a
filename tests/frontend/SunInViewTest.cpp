// The sky's sun is turned off for a view where neither its disc nor its glow can add half a colour
// level to any pixel: only when the sun is far enough off screen, and never for one on it or just
// past an edge, where its glow still reaches in.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/matrix.hpp>

#include "frontend/ForwardRenderer.h"

namespace {

TEST(SunInViewTest, TheSunIsLeftOutOnlyWhereItsGlowCannotReachTheView) {
    // A camera at the origin looking along +z, 60 degrees high, 16:9.
    const glm::vec3 eye{0.0f, 2.0f, 0.0f};
    const glm::mat4 view = glm::lookAtLH(eye, eye + glm::vec3(0, 0, 1), glm::vec3(0, 1, 0));
    const glm::mat4 proj = glm::perspectiveLH_NO(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 500.0f);
    const glm::mat4 inv = glm::inverse(proj * view);
    const auto towards = [](float degreesRight, float degreesUp) {
        const float yaw = glm::radians(degreesRight), pitch = glm::radians(degreesUp);
        return glm::vec3(std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch));
    };
    struct Case {
        const char* what;
        glm::vec3 toSun, color;
        bool shows;
    };
    const glm::vec3 white{1.0f}, dim{0.005f}, faint{0.0005f};
    const Case cases[] = {
        {"straight ahead", towards(0, 10), white, true},
        {"just past the right edge", towards(62, 5), white, true},
        {"behind the camera", towards(180, 20), white, false},
        {"high over the back", towards(0, 150), white, false},
        {"well off to the side", towards(120, 5), white, false},
        {"dim, but its disc is on screen", towards(0, 10), dim, true},
        {"dim and just off screen: the glow is too faint", towards(55, 0), dim, false},
        {"on screen and too faint even for the disc", towards(0, 10), faint, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(frontend::ForwardRenderer::sunCanShow(inv, eye, c.toSun, c.color), c.shows) << c.what;
}

}  // namespace

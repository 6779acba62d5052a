// Render textures on a real OpenGL context (a private X server, in a child run of this test
// program): a camera with a target texture draws into it and not onto the screen, a texture widget
// shows that picture, and a widget whose render texture no camera fills shows nothing. Under a
// panel over the whole screen the cameras draw only in the first frame.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "frontend/ForwardRenderer.h"
#include "frontend/Window.h"
#include "support/WindowCheck.h"

namespace {

constexpr const char* renderTextureChild = "SLIPSTREAM_RENDER_TEXTURE_CHILD";

TEST(RenderTexture, RunsOnAPrivateDisplay) {
    window_check::runSuiteOnPrivateDisplay("slipstream-render-texture", renderTextureChild,
                                           "RenderTextureOnDisplay", 2);
}

std::array<uint8_t, 4> pixelAt(int x, int y) {
    std::array<uint8_t, 4> p{};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
    return p;
}

// The screen's camera, clearing to blue.
engine::Camera& addScreenCamera(engine::Scene& scene) {
    engine::GameObject& object = scene.createObject("Main Camera");
    object.setTag("MainCamera");
    auto& camera = object.addComponent<engine::Camera>();
    camera.clearFlags = engine::CameraClearFlags::SolidColor;
    camera.backgroundColor = {0, 0, 1, 1};
    return camera;
}

TEST(RenderTextureOnDisplay, ACameraDrawsIntoItsTextureAndAWidgetShowsIt) {
    if (std::getenv(renderTextureChild) == nullptr)
        GTEST_SKIP() << "runs on the private display of RenderTexture";
    constexpr int width = 640, height = 360;
    std::string error;
    auto window = frontend::Window::create({.width = width, .height = height, .vsync = false}, error);
    ASSERT_TRUE(window) << error;
    engine::Input::setScreenSize(width, height);
    engine::VirtualClock clock;
    {
        engine::Scene scene(clock);
        auto& screenCamera = addScreenCamera(scene);

        auto preview = std::make_shared<engine::RenderTexture>(64, 32);
        auto& previewCamera = scene.createObject("Preview").addComponent<engine::Camera>();
        previewCamera.clearFlags = engine::CameraClearFlags::SolidColor;
        previewCamera.backgroundColor = {1, 0, 0, 1};
        previewCamera.depth = 5;  // drawn after the screen's camera were it on screen
        previewCamera.targetTexture = preview;
        EXPECT_EQ(engine::Camera::main(), &screenCamera);

        auto& root = scene.createObject("UI").addComponent<engine::UIRoot>();
        auto& shown = scene.createObject("Shown", &root.transform()).addComponent<engine::UITexture>();
        shown.renderTexture = preview;
        shown.setAnchoredBox({0.25f, 0.5f}, {0, 0}, {200, 100});
        auto& empty = scene.createObject("Empty", &root.transform()).addComponent<engine::UITexture>();
        empty.renderTexture = std::make_shared<engine::RenderTexture>(16, 16);  // no camera fills it
        empty.setAnchoredBox({0.75f, 0.5f}, {0, 0}, {200, 100});

        frontend::ForwardRenderer renderer(scene);
        ASSERT_TRUE(renderer.ready());
        for (int frame = 0; frame < 2; ++frame)
            renderer.render();
        EXPECT_EQ(renderer.stats().targetCameras, 1);
        EXPECT_EQ(renderer.renderTargetsOnGpu(), 1u);
        // Every second frame: the picture is kept in between and still shown.
        previewCamera.targetEveryFrames = 2;
        int drawn = 0;
        for (int frame = 0; frame < 4; ++frame) {
            renderer.render();
            drawn += renderer.stats().targetCameras;
        }
        EXPECT_EQ(drawn, 2);

        const auto inPreview = pixelAt(width / 4, height / 2);
        EXPECT_GT(inPreview[0], 200) << "the widget shows the preview camera's red";
        EXPECT_LT(inPreview[2], 50);
        const auto screen = pixelAt(width / 2, 10);
        EXPECT_LT(screen[0], 50) << "the preview camera never draws onto the screen";
        EXPECT_GT(screen[2], 200);
        const auto inEmpty = pixelAt(width * 3 / 4, height / 2);
        EXPECT_LT(inEmpty[0], 50) << "an unfilled render texture draws nothing";
        EXPECT_GT(inEmpty[2], 200);
    }
    window.reset();
}

// A panel over the whole screen (the loading screen) hides the cameras: the first frame still
// draws them under it, so their meshes and shader variants are ready before the scene shows; the
// frames after draw none, and the picture is the panel's either way.
TEST(RenderTextureOnDisplay, UnderAFullScreenPanelOnlyTheFirstFrameDrawsTheCameras) {
    if (std::getenv(renderTextureChild) == nullptr)
        GTEST_SKIP() << "runs on the private display of RenderTexture";
    constexpr int width = 320, height = 180;
    std::string error;
    auto window = frontend::Window::create({.width = width, .height = height, .vsync = false}, error);
    ASSERT_TRUE(window) << error;
    engine::Input::setScreenSize(width, height);
    engine::VirtualClock clock;
    {
        engine::Scene scene(clock);
        addScreenCamera(scene);
        auto& previewCamera = scene.createObject("Preview").addComponent<engine::Camera>();
        previewCamera.targetTexture = std::make_shared<engine::RenderTexture>(32, 16);
        auto& root = scene.createObject("UI").addComponent<engine::UIRoot>();
        auto& panel = scene.createObject("Panel", &root.transform()).addComponent<engine::UISprite>();
        panel.stretch();
        panel.color = {0.0f, 1.0f, 0.0f, 1.0f};

        frontend::ForwardRenderer renderer(scene);
        ASSERT_TRUE(renderer.ready());
        for (int frame = 0; frame < 3; ++frame) {
            SCOPED_TRACE(frame);
            renderer.render();
            EXPECT_EQ(renderer.stats().targetCameras, frame == 0 ? 1 : 0);
            const auto centre = pixelAt(width / 2, height / 2);
            EXPECT_EQ(centre[1], 255) << "the panel's green";
            EXPECT_EQ(centre[2], 0);
        }
        panel.color.a = 0.5f;  // the scene shows through: drawn again
        renderer.render();
        EXPECT_EQ(renderer.stats().targetCameras, 1);
    }
    window.reset();
}

}  // namespace

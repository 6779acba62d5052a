// The Escape quit dialog in the window: the app handler asks on Escape, the dialog overlay takes the
// keys and presses through the window's modal input, and only "Yes" quits. An Escape that answers
// the dialog must not reach the game, or its release would open the next quit dialog.
#include <gtest/gtest.h>

#include "content/hud/DialogOverlay.h"
#include "engine/platform/DesktopNativeServices.h"
#include "engine/platform/NativeServicesSystem.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/TempDir.h"  // tests/engine/storage
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"
#include "frontend/ModalInput.h"
#include "game/platform/AppEventHandler.h"
#include "game/platform/Bridge.h"
#include "support/SceneFixture.h"

namespace {

using engine::Key;
using Quindar::Bridge;

// Fixture that drives the app handler, the dialog overlay and the modal input together in one
// scene, with no real window: tests feed keys and touches by hand and step frames between them.
class QuitDialogTest : public testing_support::SceneFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(store.open(dir.file("progress.db")));
        // The store and the services go in as process-wide pointers before the scene is filled, so
        // components find them from their first frame.
        engine::KeyValueStore::setInstance(&store);
        Bridge::setNativeServices(&services);
        engine::Application::clearQuitRequest();
        SceneFixture::SetUp();
        scene->addSystem<engine::NativeServicesSystem>(*scene, services);
        scene->addSystem<engine::InputSystem>(*scene);
        scene->createObject("App").addComponent<AppEventHandler>();
        dialogs = &content::DialogOverlay::build(*scene, services);
        // Both filters offer the input to the dialog first; the returned bool says whether it was
        // taken. The 1280 by 720 here must match the size in centreOf, or clicks would miss the
        // buttons.
        input.setFilter({[this](Key key) { return dialogs->handleKey(key); },
                         [this](glm::vec2 at) { return dialogs->handlePress(at, 1280, 720); }});
        frame();
    }
    // The scene goes first, while the store and services it may use are still set. The global
    // pointers must then be cleared, since they point at members that die with the fixture.
    void TearDown() override {
        SceneFixture::TearDown();
        Bridge::setNativeServices(nullptr);
        engine::KeyValueStore::setInstance(nullptr);
        engine::Application::clearQuitRequest();
    }
    // A key pressed and released over two frames, through the window's input.
    void press(Key key) {
        // Down and up each get their own frame, so the game has a chance to react to the release
        // separately.
        input.key(key, true);
        frame();
        input.key(key, false);
        frame();
    }
    void click(glm::vec2 at) {
        input.touchBegan(0, at);
        frame();
        input.touchEnded(0, at);
        frame();
    }
    // Scales the widget's layout units to pixels. The height is not flipped, as handlePress gets
    // the point unchanged.
    glm::vec2 centreOf(const engine::UIWidget& widget) const {
        return widget.rect(1280, 720).center() * widget.root()->pixelScale(720);
    }

    // Declared before the store, so it is destroyed after it: the folder outlives the database
    // inside.
    TempDir dir;
    engine::KeyValueStore store;
    engine::DesktopNativeServices services;
    content::DialogOverlay* dialogs = nullptr;
    frontend::ModalInput input;
};

TEST_F(QuitDialogTest, EscapeAsksAndEscapeAgainOnlyClosesTheQuestion) {
    press(Key::Escape);
    ASSERT_EQ(services.pendingDialogs().size(), 1u);
    EXPECT_EQ(services.pendingDialogs()[0].request.title, "Quit");
    EXPECT_TRUE(dialogs->panel->activeSelf());
    press(Key::Escape);
    EXPECT_TRUE(services.pendingDialogs().empty()) << "answered, and no new question from the release";
    EXPECT_FALSE(engine::Application::quitRequested());
    press(Key::N);
    EXPECT_TRUE(services.pendingDialogs().empty()) << "N without a dialog is nobody's key";
}

TEST_F(QuitDialogTest, YesByKeyOrByClickQuits) {
    for (const bool byClick : {false, true}) {
        // Both passes share one scene and one global flag; without this reset the click pass would
        // succeed on the quit left by Enter.
        engine::Application::clearQuitRequest();
        press(Key::Escape);
        ASSERT_EQ(services.pendingDialogs().size(), 1u);
        if (byClick)
            click(centreOf(*dialogs->firstButton));
        else
            press(Key::Enter);
        EXPECT_TRUE(engine::Application::quitRequested()) << (byClick ? "click" : "Enter");
        EXPECT_TRUE(services.pendingDialogs().empty());
    }
}

TEST_F(QuitDialogTest, AClickOnNoClosesTheQuestionWithoutSteeringTheRacer) {
    press(Key::Escape);
    ASSERT_EQ(services.pendingDialogs().size(), 1u);
    // Taken while the dialog is up and kept, so the same point can be pressed again after it
    // closes.
    const glm::vec2 no = centreOf(*dialogs->secondButton);
    input.touchBegan(0, no);
    frame();
    EXPECT_EQ(engine::Input::touchCount(), 0) << "the press went to the dialog, not to the game";
    input.touchEnded(0, no);
    frame();
    EXPECT_EQ(engine::Input::touchCount(), 0);
    EXPECT_TRUE(services.pendingDialogs().empty());
    EXPECT_FALSE(engine::Application::quitRequested());
    // Without a dialog the same press reaches the game.
    input.touchBegan(0, no);
    frame();
    // The counterpart to the zero counts above: it shows they came from the dialog and not from
    // touches that never arrive.
    EXPECT_EQ(engine::Input::touchCount(), 1);
    input.touchEnded(0, no);
    frame();
}

}  // namespace

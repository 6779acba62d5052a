// The desktop dialogs over the race: the oldest waiting dialog is shown, and answered with the keys
// (Enter or Y: first button; Escape, Back or N: second) or by a press on a button; presses beside
// the buttons are held back from the game while a dialog is up.
#include "content/hud/DialogOverlay.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/platform/DesktopNativeServices.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"
#include "support/SceneFixture.h"

namespace {

using engine::DialogButton;
using engine::Key;

// Puts dialogs into a real desktop service queue and checks what the overlay shows and which
// answer comes back. SetUp builds the overlay on the fixture's scene and hands it the services;
// ask queues a dialog and runs a frame. The tests then answer through handleKey or handlePress,
// whose return value says whether the input was taken from the game. The answer travels back
// through the dialog's callback, which appends the title and the button to answers. That list
// grows over a whole test, so the looping tests clear it for each case.
class DialogOverlayTest : public testing_support::SceneFixture {
protected:
    // The base SetUp has to come first, because build works on the scene it makes.
    void SetUp() override {
        SceneFixture::SetUp();
        overlay = &content::DialogOverlay::build(*scene, services);
    }
    // Shows a dialog; its answer lands in `answered`.
    void ask(const std::string& title, const std::string& second = "No") {
        // An empty second text makes a one-button message box. The callback copies the title,
        // since it runs long after the string passed to ask may be gone.
        services.showDialog({title, "Message of " + title, "Yes", second},
                            [this, title](DialogButton button) { answers.emplace_back(title, button); });
        frame();
    }
    // The centre of a widget in screen pixels.
    static glm::vec2 centreOf(const engine::UIWidget& widget, int w, int h) {
        // A widget's rect is in the root's own units, while handlePress takes screen pixels, so
        // the centre is scaled by the factor for this screen height.
        return widget.rect(w, h).center() * widget.root()->pixelScale(h);
    }

    engine::DesktopNativeServices services;
    content::DialogOverlay* overlay = nullptr;
    std::vector<std::pair<std::string, DialogButton>> answers;
};

TEST_F(DialogOverlayTest, ShowsTheOldestDialogThenTheNext) {
    frame();
    EXPECT_FALSE(overlay->panel->activeSelf());
    ask("First");
    ask("Second");
    EXPECT_TRUE(overlay->panel->activeSelf());
    EXPECT_EQ(overlay->title->text, "First");
    EXPECT_EQ(overlay->message->text, "Message of First");
    EXPECT_EQ(overlay->firstText->text, "Yes");
    EXPECT_EQ(overlay->secondText->text, "No");
    // No frame runs between this key and the next title check, so handleKey itself has to bring up
    // the waiting dialog.
    ASSERT_TRUE(overlay->handleKey(Key::Enter));
    EXPECT_EQ(overlay->title->text, "Second") << "the next one follows at once";
    ASSERT_TRUE(overlay->handleKey(Key::Escape));
    frame();
    EXPECT_FALSE(overlay->panel->activeSelf());
    EXPECT_TRUE(services.pendingDialogs().empty());
}

TEST_F(DialogOverlayTest, KeysAnswerWithTheirButton) {
    struct Case {
        Key key;
        bool taken;
        // Empty for a key the overlay must leave to the game.
        std::optional<DialogButton> answer;
    };
    const Case cases[] = {
        {Key::Enter, true, DialogButton::First},   {Key::Y, true, DialogButton::First},
        {Key::Escape, true, DialogButton::Second}, {Key::N, true, DialogButton::Second},
        {Key::Back, true, DialogButton::Second},   {Key::Left, false, std::nullopt},
        {Key::F11, false, std::nullopt},
    };
    for (const Case& c : cases) {
        // Also drops the answer that the closing N of the case before may have added.
        answers.clear();
        ask("Question");
        EXPECT_EQ(overlay->handleKey(c.key), c.taken) << static_cast<int>(c.key);
        if (c.answer) {
            ASSERT_EQ(answers.size(), 1u) << static_cast<int>(c.key);
            EXPECT_EQ(answers[0].second, *c.answer) << static_cast<int>(c.key);
        } else {
            EXPECT_TRUE(answers.empty()) << static_cast<int>(c.key);
            // A key that is not taken leaves its dialog waiting, and the next question would queue
            // up behind it and never get its own key.
            overlay->handleKey(Key::N);  // close it for the next case
        }
    }
}

TEST_F(DialogOverlayTest, APressOnAButtonAnswersWithItAtTwoScreenSizes) {
    struct Screen {
        int width, height;
    };
    for (const Screen s : {Screen{1280, 720}, Screen{2560, 1440}}) {
        answers.clear();
        ask("Click");
        // Both centres are taken while the dialog is up. The first is used again for the second
        // dialog, which has the same two buttons.
        const glm::vec2 second = centreOf(*overlay->secondButton, s.width, s.height);
        const glm::vec2 first = centreOf(*overlay->firstButton, s.width, s.height);
        // Taking the press is not answering: the dialog stays up, and the next press still reaches
        // it.
        EXPECT_TRUE(overlay->handlePress({10.0f, 10.0f}, s.width, s.height))
            << "beside the buttons: held back";
        EXPECT_TRUE(answers.empty());
        EXPECT_TRUE(overlay->handlePress(second, s.width, s.height));
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].second, DialogButton::Second);
        ask("Click again");
        EXPECT_TRUE(overlay->handlePress(first, s.width, s.height));
        ASSERT_EQ(answers.size(), 2u);
        EXPECT_EQ(answers[1].second, DialogButton::First);
        // The buttons sit side by side in the middle of the screen, the first on the left.
        EXPECT_LT(first.x, static_cast<float>(s.width) * 0.5f);
        EXPECT_GT(second.x, static_cast<float>(s.width) * 0.5f);
        EXPECT_NEAR(first.y, second.y, 0.5f);
    }
}

TEST_F(DialogOverlayTest, AMessageBoxHasOneButtonInTheMiddleThatEveryAnswerPresses) {
    ask("Notice", "");
    EXPECT_FALSE(overlay->secondButton->gameObject().activeSelf());
    const glm::vec2 button = centreOf(*overlay->firstButton, 1280, 720);
    EXPECT_NEAR(button.x, 640.0f, 0.5f);
    // Escape stands for the second button elsewhere; with one button it has to give First, so the
    // dialog can still be closed by it.
    EXPECT_TRUE(overlay->handleKey(Key::Escape));
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].second, DialogButton::First);
    // The hidden button must come back, since the same widgets serve each dialog in turn.
    ask("Question");
    EXPECT_TRUE(overlay->secondButton->gameObject().activeSelf()) << "two buttons again";
}

TEST_F(DialogOverlayTest, WithoutADialogNothingIsTaken) {
    frame();
    EXPECT_FALSE(overlay->handleKey(Key::Enter));
    EXPECT_FALSE(overlay->handleKey(Key::Escape));
    // The middle of the screen, where an open dialog would hold the press back.
    EXPECT_FALSE(overlay->handlePress({640.0f, 360.0f}, 1280, 720));
}

}  // namespace

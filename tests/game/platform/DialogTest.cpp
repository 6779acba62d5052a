// Native yes/no dialogs and message boxes through the bridge: each answer reaches its own dialog.
#include <gtest/gtest.h>

#include "game/platform/BridgeFixture.h"
#include "game/platform/Dialog.h"
#include "game/platform/Message.h"

namespace {

using engine::DialogButton;

using QuindarDialogTest = BridgeFixture;

// Opens dialogs through the static Create functions and answers them through the scripted
// services. Create hands back an object with an OnComplete slot, while the services list the
// request under an id until it is answered. An answer comes directly from answerDialog or, when
// scripted ahead in dialogAnswers, at the next poll. The first button means yes; the second button
// and a dismissal both mean no.
TEST_F(QuindarDialogTest, AnswersReachTheDialogThatAsked) {
    struct Case {
        DialogButton button;
        bool result;
    };
    for (const Case c : {Case{DialogButton::First, true}, Case{DialogButton::Second, false},
                         Case{DialogButton::Dismissed, false}}) {
        std::vector<std::string> answers;
        auto quit = Quindar::Dialog::Create("Quit", "Are you sure?", "Yes", "No");
        quit->OnComplete.add([&](bool r) { answers.push_back(std::string("quit:") + (r ? "yes" : "no")); });
        auto login = Quindar::Dialog::Create("Leaderboard", "Log in?", "Yes", "No");
        login->OnComplete.add([&](bool r) { answers.push_back(std::string("login:") + (r ? "yes" : "no")); });

        ASSERT_EQ(services.openDialogs().size(), 2u);
        const auto& shown = services.openDialogs()[1].request;
        EXPECT_EQ(shown.title, "Leaderboard");
        EXPECT_EQ(shown.firstButton, "Yes");
        EXPECT_EQ(shown.secondButton, "No");

        // The later dialog is answered first, so an answer routed by order of creation would reach
        // the wrong handler.
        services.answerDialog(services.openDialogs()[1].id, c.button);
        EXPECT_EQ(answers, std::vector<std::string>{std::string("login:") + (c.result ? "yes" : "no")});
        // The remaining dialog is now at index 0. Answering it also empties the list, which the
        // next pass needs to find exactly two open dialogs.
        services.answerDialog(services.openDialogs()[0].id, DialogButton::First);
        EXPECT_EQ(answers.back(), "quit:yes");
    }
}

TEST_F(QuindarDialogTest, ADialogOutlivesItsCallersPointerUntilAnswered) {
    bool answer = false;
    {
        auto dialog = Quindar::Dialog::Create("Quit", "?", "Yes", "No");
        dialog->OnComplete.add([&](bool r) { answer = r; });
    }
    // The caller's pointer is gone by now, so the handler can run only if something else keeps the
    // dialog alive while it is open.
    services.answerDialog(services.openDialogs()[0].id, DialogButton::First);
    EXPECT_TRUE(answer);
}

TEST_F(QuindarDialogTest, ScriptedAnswersArriveAtThePoll) {
    services.dialogAnswers = {DialogButton::Second};
    // Empty until the handler runs, so that no answer yet can be told apart from an answer of
    // false.
    std::optional<bool> answer;
    auto dialog = Quindar::Dialog::Create("Quit", "?", "Yes", "No");
    dialog->OnComplete.add([&](bool r) { answer = r; });
    EXPECT_FALSE(answer.has_value());
    services.poll();
    EXPECT_EQ(answer, false);
}

TEST_F(QuindarDialogTest, AMessageBoxHasTheSingleButtonOkAndCompletesWhenClosed) {
    int closed = 0;
    auto message = Quindar::Message::Create("Saved", "Your progress is safe.");
    message->OnComplete.add([&] { ++closed; });
    ASSERT_EQ(services.openDialogs().size(), 1u);
    EXPECT_EQ(services.openDialogs()[0].request.firstButton, "Ok");
    EXPECT_EQ(services.openDialogs()[0].request.secondButton, "");
    // A message box has no yes or no: even a dismissal counts as closing it, and its handler takes
    // no argument.
    services.answerDialog(services.openDialogs()[0].id, DialogButton::Dismissed);
    EXPECT_EQ(closed, 1);
}

}  // namespace

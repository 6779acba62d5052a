/*
 * Opens the leaderboard or, without a sign-in, a question whose answer arrives later in
 * signInAnswer. The dialog is held weakly, so this button does not keep it alive and must lock it
 * before each use.
 */
#include "game/ui/UILeaderboard.h"

#include "engine/ui/UIButton.h"
#include "game/platform/AppEventHandler.h"
#include "game/platform/AppEventHandlerData.h"
#include "game/platform/Bridge.h"
#include "game/platform/Dialog.h"

using Quindar::Bridge;

void UILeaderboard::onEnable() {
    if (auto* button = gameObject().getComponent<engine::UIButton>()) button->onClick = [this] { press(); };
}

void UILeaderboard::onDestroy() {
    // Without this a dialog that outlives the button would call a destroyed object.
    if (auto dialog = question.lock()) dialog->OnComplete.remove(this, &UILeaderboard::signInAnswer);
}

void UILeaderboard::press() {
    if (AppEventHandler::IsPlayerGameCenterAuthenticated()) {
        Bridge::showLeaderboard(AppEventHandlerData::Instance().leaderboardIdAndroid);
        return;
    }
    auto dialog = Quindar::Dialog::Create(
        "Leaderboard", "You are not logged in Google Play to see the leaderboard. Do you want to login now?",
        "Yes", "No");
    // A second press replaces the question, and the earlier dialog's answer no longer counts.
    if (auto old = question.lock()) old->OnComplete.remove(this, &UILeaderboard::signInAnswer);
    dialog->OnComplete.add(this, &UILeaderboard::signInAnswer);
    question = dialog;
}

void UILeaderboard::signInAnswer(bool yes) {
    if (!yes) return;
    // Set before the sign-in starts, so the flag is already up whenever its result arrives.
    AppEventHandler::showingLeaderboard = true;
    Bridge::initGameCenterManager();
}

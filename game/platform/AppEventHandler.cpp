// Sign-in, score synchronisation, achievements, the back key and the flushes of the app handler.
#include "game/platform/AppEventHandler.h"

#include <algorithm>
#include <cmath>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/events/EventManager.h"
#include "game/persistence/Database.h"
#include "game/platform/AppEventHandlerData.h"
#include "game/platform/Bridge.h"
#include "game/platform/Dialog.h"

using Quindar::Bridge;

// Callbacks registered with Bridge at creation drive most of this code. A successful sign-in saves
// the connected flag and asks for the player's score; when the score arrives, it is merged with
// the saved best before anything is reported or unlocked. Database carries the state between these
// steps, so each works from what the earlier ones saved. onDestroy undoes awake's registrations in
// reverse order and also detaches from quit dialogs that are still open.
void AppEventHandler::awake() {
    engine::Time::setTargetFrameRate(60);

    Bridge::EnableImmersiveMode();
    Bridge::addEventListener(Bridge::GameCenterPlayerAuthenticated);
    Bridge::OnGameCenterAuth.add(this, &AppEventHandler::OnGameCenterAuth);
    Bridge::addEventListener(Bridge::PlayerDisconnected);
    Bridge::OnPlayerDisconnected.add(this, &AppEventHandler::OnPlayerDisconnected);
    Bridge::addEventListener(Bridge::GameCenterLeaderboardScoreLoaded);
    Bridge::OnScoreLoaded.add(this, &AppEventHandler::OnScoreLoaded);
    if (Bridge::IsPlayerConnected()) OnGameCenterAuth(true);
    // Comes after the registrations, so a result raised during this call already finds its
    // handlers.
    Bridge::initGameCenterManager();

    isiOSorAndroid = Bridge::isiOSOrAndroid();
    // The game has a single scene, so living as long as the scene is living for the whole run.
}

void AppEventHandler::onDestroy() {
    Bridge::OnScoreLoaded.remove(this, &AppEventHandler::OnScoreLoaded);
    Bridge::removeEventListener(Bridge::GameCenterLeaderboardScoreLoaded);
    Bridge::OnPlayerDisconnected.remove(this, &AppEventHandler::OnPlayerDisconnected);
    Bridge::removeEventListener(Bridge::PlayerDisconnected);
    Bridge::OnGameCenterAuth.remove(this, &AppEventHandler::OnGameCenterAuth);
    Bridge::removeEventListener(Bridge::GameCenterPlayerAuthenticated);
    // lock() gives null for a dialog already destroyed, which is skipped; otherwise the shared
    // pointer keeps the dialog alive during the removal.
    for (auto& weak : quitDialogs)
        if (auto dialog = weak.lock())
            dialog->OnComplete.remove(this, &AppEventHandler::OnQuitDialogComplete);
    quitDialogs.clear();
}

bool AppEventHandler::IsPlayerGameCenterAuthenticated() {
    return Database::LoadPlayerConnected();
}

void AppEventHandler::OnGameCenterAuth(bool resultIsSucceeded) {
    if (!resultIsSucceeded) return;
    Database::SavePlayerConnected(true);
    const auto& leaderboardId = AppEventHandlerData::Instance().leaderboardIdAndroid;
    if (showingLeaderboard) {
        // Cleared before the leaderboard opens, so one request opens it once. A failed sign-in
        // returned above and leaves the request waiting.
        showingLeaderboard = false;
        Bridge::showLeaderboard(leaderboardId);
    }
    Bridge::loadCurrentPlayerScore(leaderboardId);
}

void AppEventHandler::OnPlayerDisconnected() {
    Database::SavePlayerConnected(false);
    Database::SaveToDisk();
}

void AppEventHandler::OnScoreLoaded(bool resultIsSucceeded, int32_t loadedScore) {
    if (!resultIsSucceeded) return;
    const auto& data = AppEventHandlerData::Instance();
    const float loaded = static_cast<float>(loadedScore);
    // The higher score wins on both sides. Saved 1200 and loaded 1500 stores 1500 and reports
    // nothing; saved 1500 and loaded 1200 keeps 1500 and reports it.
    if (Database::LoadHighscore() < loaded) {
        Database::SaveHighscore(loaded);
        Database::SaveToDisk();
        EventManager::OnUpdateUIHighscore();
    }
    const float saved = Database::LoadHighscore();
    if (saved > 0.0f && loaded < saved)
        Bridge::reportScore(static_cast<int64_t>(std::trunc(saved)), data.leaderboardIdAndroid);
    // A settings file with fewer identifiers than thresholds unlocks only the pairs it has.
    const std::size_t pairs = std::min(data.AchievementPoints.size(), data.Achievements.size());
    // Tests each threshold by itself, so their order does not matter. With the default points, a
    // best of 16000 unlocks the first two (5000 and 15000), and does so again at each later load.
    for (std::size_t i = 0; i < pairs; ++i)
        if (saved >= static_cast<float>(data.AchievementPoints[i]))
            Bridge::UnlockAchievement(data.Achievements[i]);
}

void AppEventHandler::initGameCenter() {
    if (Bridge::IsPlayerConnected()) OnGameCenterAuth(true);
    const int attempts = Database::LoadPlayerConnectionAttemps();
    // The call above may just have saved the connected flag, which lifts the limit. Without it,
    // stored counts 0, 1 and 2 go on and 3 stops here.
    if (!Database::LoadPlayerConnected() && attempts >= maxConnectionAttemps) return;
    Database::SavePlayerConnectionAttemps(attempts + 1);
    // Written before the attempt starts, so one cut short by a crash still counts.
    Database::SaveToDisk();
    Bridge::initGameCenterManager();
}

void AppEventHandler::initGameCenterHandler(void* /*sender*/, EventArgs& /*args*/) {
    initGameCenter();
}

void AppEventHandler::update() {
    if (!engine::Input::getKeyUp(engine::Key::Escape) && !engine::Input::getKeyUp(engine::Key::Back)) return;
    if (goBackOneScreen && goBackOneScreen()) return;
    engine::log().info("Back: no screen to go back from; asking to quit");
    auto dialog = Quindar::Dialog::Create("Quit", "Are you sure you want to quit app?", "Yes", "No");
    dialog->OnComplete.add(this, &AppEventHandler::OnQuitDialogComplete);
    // Drops dialogs that are gone, so the list does not grow with each question asked.
    std::erase_if(quitDialogs, [](const auto& weak) { return weak.expired(); });
    quitDialogs.push_back(dialog);
}

void AppEventHandler::OnQuitDialogComplete(bool result) {
    if (result) engine::Application::quit();
}

void AppEventHandler::onApplicationPause(bool /*paused*/) {
    Database::SaveToDisk();
}

void AppEventHandler::onApplicationQuit() {
    Database::SaveToDisk();
}

// Scripted native services: records calls and answers as the test has set up.
#include "support/ScriptedNativeServices.h"

#include <algorithm>

namespace engine {

namespace {
// Each request is recorded and its outcome worked out at once, then posted as a closure that emits
// the matching signal or answers dialogs when the queue is polled. A test therefore sees the call
// and the changed state immediately, but has to poll before listeners hear anything. The
// connection flag feeds the score results, the achievement map feeds the achievement list, and
// open dialogs are kept as a list plus a callback map joined by id. Requests that have no answer,
// such as sharing, leave only their record.
const char* timeSpanName(LeaderboardTimeSpan span) {
    switch (span) {
        case LeaderboardTimeSpan::Daily:
            return "Daily";
        case LeaderboardTimeSpan::Weekly:
            return "Weekly";
        case LeaderboardTimeSpan::AllTime:
            return "AllTime";
    }
    // Reached only by a value outside the three enumerators, so a bad cast shows up in the
    // recorded arguments.
    return "?";
}
const char* collectionName(LeaderboardCollection collection) {
    return collection == LeaderboardCollection::Public ? "Public" : "Social";
}
}  // namespace

void ScriptedNativeServices::record(std::string name, std::vector<std::string> args) {
    recorded.push_back({std::move(name), std::move(args)});
}

std::vector<ScriptedNativeServices::Call> ScriptedNativeServices::callsNamed(const std::string& name) const {
    std::vector<Call> found;
    std::copy_if(recorded.begin(), recorded.end(), std::back_inserter(found),
                 [&](const Call& call) { return call.name == name; });
    return found;
}

int ScriptedNativeServices::countOf(const std::string& name) const {
    return static_cast<int>(
        std::count_if(recorded.begin(), recorded.end(), [&](const Call& call) { return call.name == name; }));
}

void ScriptedNativeServices::connect() {
    record("connect");
    // The outcome is fixed at the call, so flipping signInSucceeds before the poll affects only
    // later attempts. A failed attempt leaves an existing connection as it was.
    const bool succeeded = signInSucceeds;
    if (succeeded) connected = true;
    post([this, succeeded] { signInResult.emit(succeeded); });
}

// Not recorded, since the platform starts it and not the game. The flag drops at once, while
// listeners hear of it later.
void ScriptedNativeServices::signOut() {
    connected = false;
    post([this] { playerDisconnected.emit(); });
}

void ScriptedNativeServices::loadPlayerCenteredScores(const LeaderboardQuery& query) {
    record("loadPlayerCenteredScores", {query.leaderboardId, timeSpanName(query.timeSpan),
                                        collectionName(query.collection), std::to_string(query.maxResults)});
    LeaderboardScoresResult result;
    // Signed out, the result is marked as failed, yet a scripted score is still filled in below.
    result.succeeded = connected;
    result.leaderboardId = query.leaderboardId;
    result.hasLeaderboard = true;
    if (auto it = playerScores.find(query.leaderboardId); it != playerScores.end())
        result.playerScore = it->second;
    // The closure holds its own copy because the local is gone by the time it runs; listeners get
    // a pointer into that copy.
    post([this, result] { scoresLoaded.emit(&result); });
}

void ScriptedNativeServices::submitScore(const std::string& leaderboardId, int64_t score) {
    record("submitScore", {leaderboardId, std::to_string(score)});
}

void ScriptedNativeServices::showLeaderboard(const std::string& leaderboardId) {
    record("showLeaderboard", {leaderboardId});
}

void ScriptedNativeServices::showAllLeaderboards() {
    record("showAllLeaderboards");
}

void ScriptedNativeServices::unlockAchievement(const std::string& id) {
    record("unlockAchievement", {id});
    // Indexing creates the entry on first use, which is why the id is written each time.
    auto& state = achievementStates[id];
    state.id = id;
    state.unlocked = true;
    state.progress = 100.0;
}

void ScriptedNativeServices::setAchievementProgress(const std::string& id, double percent) {
    record("setAchievementProgress", {id, std::to_string(percent)});
    auto& state = achievementStates[id];
    state.id = id;
    // Progress never falls and stops at 100: 40 followed by 25 stays 40, and 130 is stored as 100,
    // which also unlocks.
    state.progress = std::max(state.progress, std::min(percent, 100.0));
    if (state.progress >= 100.0) state.unlocked = true;
}

void ScriptedNativeServices::loadAchievements() {
    record("loadAchievements");
    // A snapshot in id order; an unlock between this call and the poll is not in the list that
    // arrives.
    std::vector<AchievementState> list;
    for (const auto& [id, state] : achievementStates)
        list.push_back(state);
    post([this, list] { achievementsLoaded.emit(list); });
}

void ScriptedNativeServices::showAchievements() {
    record("showAchievements");
}

void ScriptedNativeServices::showDialog(const DialogRequest& request,
                                        std::function<void(DialogButton)> answered) {
    record("showDialog", {request.title, request.message, request.firstButton, request.secondButton});
    const int id = ++lastDialogId;
    dialogs.push_back({id, request});
    dialogCallbacks[id] = std::move(answered);
    // Looked at only when a dialog is shown: answers queued afterwards wait until another dialog
    // is shown, or the test calls answerDialog() itself.
    if (!dialogAnswers.empty()) post([this] { answerScriptedDialogs(); });
}

// Pairs the oldest dialog with the oldest answer until either runs out. Both queues are checked
// again on each turn because a callback may show a further dialog, which then takes the next
// answer. With two dialogs and one answer, the second stays open.
void ScriptedNativeServices::answerScriptedDialogs() {
    while (!dialogAnswers.empty() && !dialogs.empty()) {
        const DialogButton button = dialogAnswers.front();
        dialogAnswers.pop_front();
        answerDialog(dialogs.front().id, button);
    }
}

bool ScriptedNativeServices::answerDialog(int id, DialogButton button) {
    auto it = std::find_if(dialogs.begin(), dialogs.end(), [&](const OpenDialog& d) { return d.id == id; });
    if (it == dialogs.end()) return false;
    // Dialog and callback are both taken out before the callback runs, so it can show another
    // dialog without disturbing this one, and answering the same id again returns false.
    dialogs.erase(it);
    auto callback = std::move(dialogCallbacks[id]);
    dialogCallbacks.erase(id);
    if (callback) callback(button);
    return true;
}

void ScriptedNativeServices::checkPackageInstalled(const std::string& packageName) {
    record("checkPackageInstalled", {packageName});
    // Looked up at the call, so later changes to installedPackages do not alter this answer.
    PackageCheckResult result{packageName, installedPackages.count(packageName) != 0};
    post([this, result] { packageChecked.emit(&result); });
}

void ScriptedNativeServices::enableImmersiveMode() {
    record("enableImmersiveMode");
    immersive = true;
}

bool ScriptedNativeServices::openURL(const std::string& address) {
    record("openURL", {address});
    return openURLSucceeds;
}

void ScriptedNativeServices::composeMail(const MailRequest& mail) {
    record("composeMail", {mail.recipient, mail.subject, mail.caption, mail.body});
}

void ScriptedNativeServices::share(const std::string& caption, const std::string& message) {
    record("share", {caption, message});
}

}  // namespace engine

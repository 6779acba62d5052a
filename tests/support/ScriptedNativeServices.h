// Native services for the tests: every call is recorded, and the answers follow a script the
// test sets up (sign-in succeeds or fails, the player's leaderboard entries, installed packages,
// dialog answers). Answers are queued like the real ones and arrive at poll().
#pragma once

#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/NativeServices.h"

namespace engine {

class ScriptedNativeServices final : public NativeServices {
public:
    struct Call {
        std::string name;  // the operation, e.g. "submitScore"
        std::vector<std::string> args;
    };
    struct OpenDialog {
        int id = 0;
        DialogRequest request;
    };

    void connect() override;
    bool isConnected() const override { return connected; }
    void loadPlayerCenteredScores(const LeaderboardQuery& query) override;
    void submitScore(const std::string& leaderboardId, int64_t score) override;
    void showLeaderboard(const std::string& leaderboardId) override;
    void showAllLeaderboards() override;
    void unlockAchievement(const std::string& id) override;
    void setAchievementProgress(const std::string& id, double percent) override;
    void loadAchievements() override;
    void showAchievements() override;
    void showDialog(const DialogRequest& request, std::function<void(DialogButton)> answered) override;
    void checkPackageInstalled(const std::string& packageName) override;
    void enableImmersiveMode() override;
    bool openURL(const std::string& address) override;
    void composeMail(const MailRequest& mail) override;
    void share(const std::string& caption, const std::string& message) override;

    // The script.
    bool signInSucceeds = true;
    bool openURLSucceeds = true;
    std::map<std::string, int64_t> playerScores;  // leaderboard id -> the player's entry; absent: none
    std::set<std::string> installedPackages;
    std::deque<DialogButton> dialogAnswers;  // taken in order at poll(); when empty dialogs stay open

    // Scripted platform notices.
    void setConnected(bool value) { connected = value; }
    void signOut();  // the platform signs the player out: playerDisconnected at the next poll

    // What happened.
    const std::vector<Call>& calls() const { return recorded; }
    std::vector<Call> callsNamed(const std::string& name) const;
    int countOf(const std::string& name) const;
    void clearCalls() { recorded.clear(); }
    const std::vector<OpenDialog>& openDialogs() const { return dialogs; }
    // Closes an open dialog with that button; false when no dialog has that id.
    bool answerDialog(int id, DialogButton button);
    const std::map<std::string, AchievementState>& achievements() const { return achievementStates; }
    bool immersiveMode() const { return immersive; }

private:
    void record(std::string name, std::vector<std::string> args = {});
    void answerScriptedDialogs();

    std::vector<Call> recorded;
    std::vector<OpenDialog> dialogs;
    std::map<int, std::function<void(DialogButton)>> dialogCallbacks;
    std::map<std::string, AchievementState> achievementStates;
    int lastDialogId = 0;
    bool connected = false;
    bool immersive = false;
};

}  // namespace engine

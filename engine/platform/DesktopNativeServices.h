// Native services of the desktop build: a local game-services account that signs in on this device
// without network and keeps the leaderboard best and the achievements in the key-value store; native
// dialogs become a queue the frontend draws and answers; addresses go to the desktop's opener.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/NativeServices.h"

namespace engine {

class DesktopNativeServices final : public NativeServices {
public:
    // Opens an address; returns false when nothing was opened.
    using Opener = std::function<bool(const std::string&)>;

    struct PendingDialog {
        int id = 0;
        DialogRequest request;
        bool isMessageBox() const { return request.secondButton.empty(); }
    };
    // Chooses the answer to a dialog without a player (headless runs); empty leaves it open.
    using AutoAnswer = std::function<std::optional<DialogButton>(const PendingDialog&)>;

    // Without an opener, addresses go to Application::openURL.
    explicit DesktopNativeServices(Opener opener = {});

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
    void enableImmersiveMode() override { fullScreen = true; }
    bool openURL(const std::string& address) override;
    void composeMail(const MailRequest& mail) override;
    void share(const std::string& caption, const std::string& message) override;

    // The local account signs out (the options menu of the desktop build): playerDisconnected follows.
    void signOut();

    // The player's saved best on a leaderboard; empty when none was ever submitted.
    std::optional<int64_t> bestScore(const std::string& leaderboardId) const;
    // The game's own board: when set and it returns true, showLeaderboard() leaves the rest to it
    // instead of the message box with the best score.
    std::function<bool(const std::string& leaderboardId)> leaderboardView;
    std::vector<AchievementState> achievementList() const;

    // Dialogs waiting for the frontend, oldest first.
    const std::vector<PendingDialog>& pendingDialogs() const { return dialogs; }
    // Closes a pending dialog with that button and runs its callback; false for an unknown id.
    bool answer(int id, DialogButton button);
    // Told when a dialog is answered by hand (not by the auto-answer), with its place among the
    // pending dialogs: a recording keeps the answer, a replay gives it back with answerAt().
    std::function<void(size_t index, DialogButton button)> answeredByHand;
    bool answerAt(size_t index, DialogButton button);
    // Answers every dialog, already open or still to come, at the next poll().
    void setAutoAnswer(AutoAnswer policy);

    // Immersive mode: the frontend switches its window to full screen when this is set.
    bool fullScreenRequested() const { return fullScreen; }

    // "mailto:" address for a mail, every part percent-encoded so no field can add another.
    static std::string mailtoAddress(const MailRequest& mail);

private:
    void queueAutoAnswer(int id);
    void rememberId(const char* listKey, const std::string& id);
    std::vector<std::string> idList(const char* listKey) const;

    Opener opener;
    AutoAnswer autoAnswer;
    bool answeringAutomatically = false;
    std::vector<PendingDialog> dialogs;
    std::vector<std::pair<int, std::function<void(DialogButton)>>> callbacks;
    int lastDialogId = 0;
    bool connected = false;
    bool fullScreen = false;
};

}  // namespace engine

// The phone platform's native services as the engine offers them: game-services sign-in, one
// leaderboard view and its scores, achievements, native dialogs, package checks, immersive mode,
// mail and share. Answers never arrive inside the call that asked: they wait for poll().
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/NativeSignal.h"

namespace engine {

enum class LeaderboardTimeSpan { Daily, Weekly, AllTime };
enum class LeaderboardCollection { Public, Social };

// A request for the scores around the signed-in player.
struct LeaderboardQuery {
    std::string leaderboardId;
    LeaderboardTimeSpan timeSpan = LeaderboardTimeSpan::AllTime;
    LeaderboardCollection collection = LeaderboardCollection::Public;
    int maxResults = 1;
};

// The answer to a LeaderboardQuery. A leaderboard the service does not know leaves
// hasLeaderboard false; a player without an entry leaves playerScore empty.
struct LeaderboardScoresResult {
    bool succeeded = false;
    std::string leaderboardId;
    bool hasLeaderboard = false;
    std::optional<int64_t> playerScore;  // the signed-in player's own entry
};

struct PackageCheckResult {
    std::string packageName;
    bool installed = false;
};

struct AchievementState {
    std::string id;
    bool unlocked = false;
    double progress = 0.0;  // percent, 0 to 100
};

// Which button closed a native dialog; Dismissed when it closed without one (back key, outside tap).
enum class DialogButton { First, Second, Dismissed };

struct DialogRequest {
    std::string title;
    std::string message;
    std::string firstButton;
    std::string secondButton;  // empty for a message box with one button
};

struct MailRequest {
    std::string recipient;
    std::string subject;
    std::string caption;  // the composer's window caption, where the platform has one
    std::string body;
};

class NativeServices {
public:
    NativeServices() = default;
    NativeServices(const NativeServices&) = delete;
    NativeServices& operator=(const NativeServices&) = delete;
    virtual ~NativeServices() = default;

    // Game services. connect() answers on signInResult; a sign-out by the platform arrives on
    // playerDisconnected.
    virtual void connect() = 0;
    virtual bool isConnected() const = 0;
    virtual void loadPlayerCenteredScores(const LeaderboardQuery& query) = 0;  // answers on scoresLoaded
    virtual void submitScore(const std::string& leaderboardId, int64_t score) = 0;
    virtual void showLeaderboard(const std::string& leaderboardId) = 0;
    virtual void showAllLeaderboards() = 0;

    virtual void unlockAchievement(const std::string& id) = 0;
    // Raises the progress (percent) of an achievement; 100 or more unlocks it. Progress never drops.
    virtual void setAchievementProgress(const std::string& id, double percent) = 0;
    virtual void loadAchievements() = 0;  // answers on achievementsLoaded
    virtual void showAchievements() = 0;

    // A native dialog; `answered` runs once, on the main thread, when it closes.
    virtual void showDialog(const DialogRequest& request, std::function<void(DialogButton)> answered) = 0;
    // A message box with one button; `closed` runs once when it closes, however it closes.
    void showMessageBox(const std::string& title, const std::string& message, const std::string& button,
                        std::function<void()> closed) {
        showDialog({title, message, button, ""}, [closed = std::move(closed)](DialogButton) {
            if (closed) closed();
        });
    }

    virtual void checkPackageInstalled(const std::string& packageName) = 0;  // answers on packageChecked
    virtual void enableImmersiveMode() = 0;
    // Opens an address in the browser or the app that handles it; false when it is refused.
    virtual bool openURL(const std::string& address) = 0;
    virtual void composeMail(const MailRequest& mail) = 0;
    virtual void share(const std::string& caption, const std::string& message) = 0;

    // Delivers the answers that came in since the last call. The app calls it once per frame on the
    // main thread (NativeServicesSystem does). Answers posted while delivering wait for the next call.
    // Runs the answers queued so far; answers queued by them wait for the next poll. Allocates
    // nothing when nothing is queued (it runs every frame).
    void poll() {
        if (pendingAnswers.empty()) return;
        dueAnswers.swap(pendingAnswers);
        for (auto& answer : dueAnswers)
            answer();
        dueAnswers.clear();
    }
    std::size_t pendingAnswerCount() const { return pendingAnswers.size(); }

    NativeSignal<bool> signInResult;  // succeeded
    NativeSignal<> playerDisconnected;
    // The result may be null: the platform reported a load without any result.
    NativeSignal<const LeaderboardScoresResult*> scoresLoaded;
    NativeSignal<const PackageCheckResult*> packageChecked;
    NativeSignal<const std::vector<AchievementState>&> achievementsLoaded;

protected:
    // Queues an answer for the next poll().
    void post(std::function<void()> answer) { pendingAnswers.push_back(std::move(answer)); }

private:
    std::vector<std::function<void()>> pendingAnswers;
    std::vector<std::function<void()>> dueAnswers;  // the batch being answered, kept for its capacity
};

}  // namespace engine

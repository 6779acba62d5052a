// The desktop build's native services: the local account's leaderboard and achievements in the
// key-value store under "LocalGameServices.*", the dialog queue, and the address opener.
#include "engine/platform/DesktopNativeServices.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"

namespace engine {

namespace {

// Saves are found again only through these strings, so changing one leaves existing progress
// unread. The two id lists tell showAllLeaderboards() and achievementList() which per-id keys to
// look up.
constexpr const char* kBestScorePrefix = "LocalGameServices.BestScore.";
constexpr const char* kLeaderboardIds = "LocalGameServices.LeaderboardIds";
constexpr const char* kUnlockedPrefix = "LocalGameServices.Achievement.Unlocked.";
constexpr const char* kProgressPrefix = "LocalGameServices.Achievement.Progress.";
constexpr const char* kAchievementIds = "LocalGameServices.AchievementIds";

KeyValueStore& store() {
    return KeyValueStore::Instance();
}

// Works byte by byte, so a space becomes %20 and a two-byte UTF-8 letter becomes two escapes. The
// bytes are read as unsigned because std::isalnum is undefined for negative values and c >> 4 must
// stay within 0 to 15.
std::string percentEncode(const std::string& text, bool keepAt) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~' || (keepAt && c == '@')) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
    return out;
}

}  // namespace

// The opener is never empty after this, so the other methods call it without a check; calling an
// empty std::function throws.
DesktopNativeServices::DesktopNativeServices(Opener openWith) : opener(std::move(openWith)) {
    if (!opener) opener = [](const std::string& address) { return Application::openURL(address); };
}

void DesktopNativeServices::connect() {
    // The local account needs no network: signing in always works on this device.
    if (!connected) log().info("Local game services: signed in on this device");
    connected = true;
    // Posted even when already signed in, so each connect() gets its answer. isConnected() is true
    // at once, but handlers hear of it at the next poll().
    post([this] { signInResult.emit(true); });
}

void DesktopNativeServices::signOut() {
    if (!connected) return;
    connected = false;
    log().info("Local game services: signed out");
    post([this] { playerDisconnected.emit(); });
}

std::optional<int64_t> DesktopNativeServices::bestScore(const std::string& leaderboardId) const {
    const std::string key = kBestScorePrefix + leaderboardId;
    if (!store().hasKey(key)) return std::nullopt;
    const std::string text = store().getString(key);
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both tests are needed: from_chars stops at the first character that does not fit and still
    // reports success, so "12x" would pass as 12. Empty text and values beyond int64_t fail
    // through ec.
    if (ec != std::errc() || end != text.data() + text.size()) {
        log().warn("Local game services: saved best score \"{}\" holds \"{}\", not a whole number; ignored",
                   key, text);
        return std::nullopt;
    }
    return value;
}

void DesktopNativeServices::loadPlayerCenteredScores(const LeaderboardQuery& query) {
    LeaderboardScoresResult result;
    result.succeeded = connected;
    result.leaderboardId = query.leaderboardId;
    result.hasLeaderboard = !query.leaderboardId.empty();
    // The local board holds one entry, the player's all-time best; it has no daily or weekly history.
    if (connected && result.hasLeaderboard && query.timeSpan == LeaderboardTimeSpan::AllTime &&
        query.maxResults > 0)
        result.playerScore = bestScore(query.leaderboardId);
    // The score is read now, not at delivery. The lambda owns the result, so handlers must copy
    // what they want to keep after emit(). A signed-out player still gets an answer, with
    // succeeded false.
    post([this, result] { scoresLoaded.emit(&result); });
}

void DesktopNativeServices::submitScore(const std::string& leaderboardId, int64_t score) {
    if (!connected) {
        log().info("Local game services: score {} for \"{}\" dropped, the player is not signed in", score,
                   leaderboardId);
        return;
    }
    if (leaderboardId.empty()) {
        log().warn("Local game services: score {} submitted without a leaderboard id; dropped", score);
        return;
    }
    const auto best = bestScore(leaderboardId);
    // A first score is stored whatever its value, even zero or below. After that only a higher one
    // is written: with 500 saved, 500 is ignored and 501 goes in.
    if (best && *best >= score) return;
    rememberId(kLeaderboardIds, leaderboardId);
    store().setString(kBestScorePrefix + leaderboardId, std::to_string(score));
    store().flush();
}

void DesktopNativeServices::showLeaderboard(const std::string& leaderboardId) {
    if (leaderboardView && leaderboardView(leaderboardId)) return;
    const auto best = bestScore(leaderboardId);
    showMessageBox("Leaderboard", best ? "Your best: " + std::to_string(*best) : "No score yet", "Ok", {});
}

void DesktopNativeServices::showAllLeaderboards() {
    std::string text;
    for (const auto& id : idList(kLeaderboardIds)) {
        const auto best = bestScore(id);
        if (best) text += id + ": " + std::to_string(*best) + "\n";
    }
    showMessageBox("Leaderboards", text.empty() ? "No score yet" : text, "Ok", {});
}

void DesktopNativeServices::unlockAchievement(const std::string& id) {
    setAchievementProgress(id, 100.0);
}

void DesktopNativeServices::setAchievementProgress(const std::string& id, double percent) {
    if (id.empty()) {
        log().warn("Local game services: achievement without an id; ignored");
        return;
    }
    const std::string progressKey = kProgressPrefix + id;
    const std::string unlockedKey = kUnlockedPrefix + id;
    // Narrowed before the comparisons so they use the type that is stored; 99.99999999 rounds to
    // 100 here and unlocks.
    const float clamped = static_cast<float>(std::clamp(percent, 0.0, 100.0));
    const float before = store().getFloat(progressKey, 0.0f);
    const bool wasUnlocked = store().getInt(unlockedKey, 0) != 0;
    // Progress that does not rise is skipped, except that a full 100 still passes while the
    // unlocked flag is missing, so the flag gets set. With 40 saved, 30 returns here, 70 is
    // stored, and 100 is stored and unlocks.
    if (clamped <= before && (wasUnlocked || clamped < 100.0f)) return;
    rememberId(kAchievementIds, id);
    store().setFloat(progressKey, std::max(before, clamped));
    if (clamped >= 100.0f && !wasUnlocked) {
        store().setInt(unlockedKey, 1);
        log().info("Local game services: achievement \"{}\" unlocked", id);
    }
    store().flush();
}

std::vector<AchievementState> DesktopNativeServices::achievementList() const {
    std::vector<AchievementState> list;
    for (const auto& id : idList(kAchievementIds))
        list.push_back({id, store().getInt(kUnlockedPrefix + id, 0) != 0,
                        static_cast<double>(store().getFloat(kProgressPrefix + id, 0.0f))});
    return list;
}

void DesktopNativeServices::loadAchievements() {
    post([this, list = achievementList()] { achievementsLoaded.emit(list); });
}

void DesktopNativeServices::showAchievements() {
    std::string text;
    // The cast cuts the fraction, so 99.9 shows as 99%, not 100%.
    for (const auto& a : achievementList())
        text += a.id +
                (a.unlocked ? ": unlocked\n" : ": " + std::to_string(static_cast<int>(a.progress)) + "%\n");
    showMessageBox("Achievements", text.empty() ? "No achievement yet" : text, "Ok", {});
}

void DesktopNativeServices::showDialog(const DialogRequest& request,
                                       std::function<void(DialogButton)> answered) {
    // The frontend reads the request from dialogs while the callback stays in callbacks. The
    // shared id ties the two together, and answer() relies on finding both.
    const int id = ++lastDialogId;
    dialogs.push_back({id, request});
    callbacks.emplace_back(id, std::move(answered));
    if (autoAnswer) queueAutoAnswer(id);
}

bool DesktopNativeServices::answerAt(size_t index, DialogButton button) {
    if (index >= dialogs.size()) return false;
    return answer(dialogs[index].id, button);
}

bool DesktopNativeServices::answer(int id, DialogButton button) {
    auto it =
        std::find_if(dialogs.begin(), dialogs.end(), [&](const PendingDialog& d) { return d.id == id; });
    if (it == dialogs.end()) return false;
    // Reported before the erase, while the index still matches the queue, so answerAt() can repeat
    // it. The handler must leave the queue alone, since the iterator is used again below.
    if (answeredByHand && !answeringAutomatically)
        answeredByHand(static_cast<size_t>(it - dialogs.begin()), button);
    dialogs.erase(it);
    auto slot =
        std::find_if(callbacks.begin(), callbacks.end(), [&](const auto& c) { return c.first == id; });
    // Both entries are gone before the callback runs, so it may open another dialog, which can
    // reallocate these vectors, and a repeated answer for this id returns false.
    auto callback = std::move(slot->second);
    callbacks.erase(slot);
    if (callback) callback(button);
    return true;
}

void DesktopNativeServices::setAutoAnswer(AutoAnswer policy) {
    autoAnswer = std::move(policy);
    if (!autoAnswer) return;
    for (const auto& dialog : dialogs)
        queueAutoAnswer(dialog.id);
}

void DesktopNativeServices::queueAutoAnswer(int id) {
    // Captures the id alone, as a reference into dialogs might not survive until the next poll().
    // The policy is also read then, so a replaced one decides and a cleared one leaves the dialog
    // open.
    post([this, id] {
        if (!autoAnswer) return;
        auto it =
            std::find_if(dialogs.begin(), dialogs.end(), [&](const PendingDialog& d) { return d.id == id; });
        if (it == dialogs.end()) return;  // answered by hand meanwhile
        if (const auto choice = autoAnswer(*it)) {
            // Set for the whole answer() call, callback included, so that answeredByHand stays
            // silent.
            answeringAutomatically = true;
            answer(id, *choice);
            answeringAutomatically = false;
        }
    });
}

void DesktopNativeServices::checkPackageInstalled(const std::string& packageName) {
    // Phone apps are never installed on the desktop.
    post([this, result = PackageCheckResult{packageName, false}] { packageChecked.emit(&result); });
}

bool DesktopNativeServices::openURL(const std::string& address) {
    // Mail addresses do not come this way: composeMail() and share() hand theirs to the opener
    // directly.
    if (!Application::isOpenableAddress(address, false)) {
        log().warn("Refused to open address {}: only http and https addresses without spaces are opened",
                   Application::quotedForLog(address));
        return false;
    }
    return opener(address);
}

std::string DesktopNativeServices::mailtoAddress(const MailRequest& mail) {
    std::string address = "mailto:" + percentEncode(mail.recipient, true);
    // The first field present takes '?' and a later one '&'. Subject "Hi there" and body "a&b"
    // give ?subject=Hi%20there&body=a%26b.
    char separator = '?';
    if (!mail.subject.empty()) {
        // The std::string is needed: a char plus a bare literal would be pointer arithmetic.
        address += separator + std::string("subject=") + percentEncode(mail.subject, false);
        separator = '&';
    }
    if (!mail.body.empty()) address += separator + std::string("body=") + percentEncode(mail.body, false);
    return address;
}

void DesktopNativeServices::composeMail(const MailRequest& mail) {
    // The desktop mail program is the composer; it has no caption of its own.
    opener(mailtoAddress(mail));
}

void DesktopNativeServices::share(const std::string& caption, const std::string& message) {
    // No share sheet on the desktop: the mail program shares the text instead.
    opener(mailtoAddress({"", caption, "", message}));
}

// Keeps ids unique and in order of first use. The caller has to flush, and ids must be valid UTF-8
// because dump() throws otherwise.
void DesktopNativeServices::rememberId(const char* listKey, const std::string& id) {
    auto ids = idList(listKey);
    if (std::find(ids.begin(), ids.end(), id) != ids.end()) return;
    ids.push_back(id);
    store().setString(listKey, nlohmann::json(ids).dump());
}

std::vector<std::string> DesktopNativeServices::idList(const char* listKey) const {
    if (!store().hasKey(listKey)) return {};
    const std::string text = store().getString(listKey);
    // With exceptions off, broken JSON comes back as a discarded value, which is not an array, so
    // it ends in the warning and an empty list.
    const auto parsed = nlohmann::json::parse(text, nullptr, false);
    std::vector<std::string> ids;
    if (parsed.is_array())
        for (const auto& item : parsed)
            if (item.is_string()) ids.push_back(item.get<std::string>());
    if (!parsed.is_array())
        log().warn("Local game services: saved list \"{}\" is not a JSON array; ignored", listKey);
    return ids;
}

}  // namespace engine

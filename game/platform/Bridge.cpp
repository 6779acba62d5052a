// The bridge's forwarding: named events to callback slots, operations to the native services, and
// analytics to the analytics log.
#include "game/platform/Bridge.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/NativeServices.h"
#include "game/platform/AnalyticsLog.h"

namespace Quindar {

namespace {

// Turns calls from game code into calls on one borrowed services object, and that object's results
// into calls on the bridge's callback slots. The state behind it is the services pointer and a
// list of registrations, each holding its connection on the current services, so a change of
// services has to move the whole list. Operations go out through servicesFor, which gives null
// when nothing is set; answers reach a slot only while its event name is registered. Analytics
// calls bypass the services and go straight to AnalyticsLog.
engine::NativeServices* services = nullptr;

// One addEventListener call: the name and its connection on the services' source.
struct Listener {
    std::string name;
    // 0 means not connected: no services were set, or connectSource had no source for the name.
    uint64_t connection = 0;
};
// Entries outlive the services they are connected to, so game code may register before any
// services exist.
std::vector<Listener> listeners;

// Limits the log to one warning per spell without services; setNativeServices clears it when the
// pointer changes.
bool missingServicesLogged = false;

// Callers test the returned pointer and skip their call on null. With nothing set, showLeaderboard
// followed by openUrl logs one warning, and it names showLeaderboard.
engine::NativeServices* servicesFor(const char* operation) {
    if (services == nullptr && !missingServicesLogged) {
        engine::log().warn("Bridge: no native services are set; {} and later calls do nothing", operation);
        missingServicesLogged = true;
    }
    return services;
}

// A result without a leaderboard or a player score runs no handler, so waiting code hears nothing
// in that case, not even a failure.
void forwardScores(const engine::LeaderboardScoresResult* result) {
    if (result == nullptr || !result->hasLeaderboard || !result->playerScore) return;
    // The service keeps 64-bit scores; the game's slot carries the low 32 bits.
    const auto low = static_cast<uint32_t>(static_cast<uint64_t>(*result->playerScore) & 0xFFFFFFFFu);
    // A score of 4294967301 (2^32 + 5) arrives as 5, and 3000000000 arrives as -1294967296.
    Bridge::OnScoreLoaded(result->succeeded, static_cast<int32_t>(low));
}

void forwardPackage(const engine::PackageCheckResult* result) {
    if (result == nullptr) return;
    Bridge::OnPackageInstalled(result->packageName, result->installed);
}

// Connects the source of a forwarded name; nullopt for names the bridge does not forward.
std::optional<uint64_t> connectSource(engine::NativeServices& native, const std::string& name) {
    // The names tested here, in disconnectSource and in isForwarded must stay the same set: a name
    // missing from isForwarded never gets here, and one missing from disconnectSource would stay
    // connected after its removal.
    if (name == Bridge::GameCenterPlayerAuthenticated)
        return native.signInResult.connect([](bool succeeded) { Bridge::OnGameCenterAuth(succeeded); });
    if (name == Bridge::PlayerDisconnected)
        return native.playerDisconnected.connect([] { Bridge::OnPlayerDisconnected(); });
    if (name == Bridge::GameCenterLeaderboardScoreLoaded) return native.scoresLoaded.connect(&forwardScores);
    if (name == Bridge::PackageInstalled) return native.packageChecked.connect(&forwardPackage);
    return std::nullopt;
}

// The connection number alone does not tell which source issued it, so the name selects the
// source.
void disconnectSource(engine::NativeServices& native, const Listener& listener) {
    if (listener.name == Bridge::GameCenterPlayerAuthenticated)
        native.signInResult.disconnect(listener.connection);
    else if (listener.name == Bridge::PlayerDisconnected)
        native.playerDisconnected.disconnect(listener.connection);
    else if (listener.name == Bridge::GameCenterLeaderboardScoreLoaded)
        native.scoresLoaded.disconnect(listener.connection);
    else if (listener.name == Bridge::PackageInstalled)
        native.packageChecked.disconnect(listener.connection);
}

// Checked before anything is stored, which keeps names without a source out of the listener list.
bool isForwarded(const std::string& name) {
    return name == Bridge::GameCenterPlayerAuthenticated || name == Bridge::PlayerDisconnected ||
           name == Bridge::GameCenterLeaderboardScoreLoaded || name == Bridge::PackageInstalled;
}

}  // namespace

void Bridge::setNativeServices(engine::NativeServices* native) {
    // Setting the same services again must leave the live connections and the warning flag as they
    // are.
    if (native == services) return;
    for (auto& listener : listeners) {
        // The old services must still be alive at this point, so their owner passes null or a
        // replacement here before destroying them.
        if (services != nullptr) disconnectSource(*services, listener);
        listener.connection = 0;
        if (native != nullptr) listener.connection = connectSource(*native, listener.name).value_or(0);
    }
    // Assigned after the loop, because the loop still needs the old pointer to disconnect.
    services = native;
    missingServicesLogged = false;
}

engine::NativeServices* Bridge::nativeServices() {
    return services;
}

bool Bridge::isiOSOrAndroid() {
    const std::string platform = engine::Application::platform();
    return platform == "Android" || platform == "iOS";
}

bool Bridge::isEditor() {
    // This engine has no editor player.
    return false;
}

bool Bridge::isiOSOrAndroidOrEditor() {
    return isiOSOrAndroid() || isEditor();
}

void Bridge::addEventListener(const std::string& id) {
    // "LOCAL_NOTIFICATION_RECEIVED" is known but has no source here; every other name is not forwarded.
    if (!isForwarded(id)) return;
    Listener listener{id, 0};
    // Without services the entry is stored unconnected, and setNativeServices connects it later.
    if (services != nullptr) listener.connection = connectSource(*services, id).value_or(0);
    listeners.push_back(listener);
}

void Bridge::removeEventListener(const std::string& eventID) {
    // Searches from the back, so among duplicates the newest registration goes first.
    auto it = std::find_if(listeners.rbegin(), listeners.rend(),
                           [&](const Listener& l) { return l.name == eventID; });
    if (it == listeners.rend()) return;
    if (services != nullptr) disconnectSource(*services, *it);
    // base() of a reverse iterator points one past its element, hence the std::next. With three
    // entries and a match on the last, it.base() is end(), while std::next(it).base() is index 2.
    listeners.erase(std::next(it).base());
}

// Counts list entries, so a name registered while no services are set is included.
int Bridge::listenerCount(const std::string& id) {
    return static_cast<int>(
        std::count_if(listeners.begin(), listeners.end(), [&](const Listener& l) { return l.name == id; }));
}

void Bridge::initGameCenterManager() {
    engine::log().info("Bridge.InitGameCenter");
    if (auto* native = servicesFor("initGameCenterManager")) native->connect();
}

bool Bridge::IsPlayerConnected() {
    // Reads the pointer directly instead of through servicesFor, so polling without services
    // returns false and does not use up the single warning.
    return services != nullptr && services->isConnected();
}

void Bridge::loadCurrentPlayerScore(const std::string& leaderboardId) {
    if (auto* native = servicesFor("loadCurrentPlayerScore"))
        native->loadPlayerCenteredScores(
            {leaderboardId, engine::LeaderboardTimeSpan::AllTime, engine::LeaderboardCollection::Public, 1});
}

void Bridge::reportScore(int64_t score, const std::string& leaderboardId) {
    // The score goes out with all 64 bits, while OnScoreLoaded carries only 32, so a large score
    // can read back differently.
    if (auto* native = servicesFor("reportScore")) native->submitScore(leaderboardId, score);
}

void Bridge::showLeaderboard(const std::string& leaderboardId) {
    if (auto* native = servicesFor("showLeaderboard")) native->showLeaderboard(leaderboardId);
}

void Bridge::showLeaderboards() {
    if (auto* native = servicesFor("showLeaderboards")) native->showAllLeaderboards();
}

void Bridge::ShowAchievements() {
    if (auto* native = servicesFor("ShowAchievements")) native->showAchievements();
}

void Bridge::UnlockAchievement(const std::string& achievementId) {
    if (auto* native = servicesFor("UnlockAchievement")) native->unlockAchievement(achievementId);
}

void Bridge::CheckIsPackageInstalled(const std::string& packageId) {
    if (auto* native = servicesFor("CheckIsPackageInstalled")) native->checkPackageInstalled(packageId);
}

void Bridge::showMessage(const std::string& title, const std::string& message) {
    // The empty last argument means no completion callback; code that must know when the box
    // closes uses Message::Create.
    if (auto* native = servicesFor("showMessage")) native->showMessageBox(title, message, "Ok", {});
}

void Bridge::openUrl(const std::string& address) {
    if (auto* native = servicesFor("openUrl")) native->openURL(address);
}

void Bridge::viewStoreProduct(const std::string& id) {
    // The id is passed on unchanged as an address, so callers must give something openUrl can
    // open, not a bare product name.
    openUrl(id);
}

void Bridge::sendMail(const std::string& subject, const std::string& address) {
    // The request takes the address before the subject, the reverse of this method's parameters.
    // Both are strings, so the compiler would not notice a swap.
    if (auto* native = servicesFor("sendMail")) native->composeMail({address, subject, "", ""});
}

void Bridge::startShareIntent(const std::string& caption, const std::string& message) {
    if (auto* native = servicesFor("startShareIntent")) native->share(caption, message);
}

void Bridge::EnableImmersiveMode() {
    if (auto* native = servicesFor("EnableImmersiveMode")) native->enableImmersiveMode();
}

double Bridge::secondsFromUnixStartUntillNow() {
    using namespace std::chrono;
    // floor rounds towards the past even before 1970: -1.5 s gives -2, where duration_cast would
    // give -1.
    return static_cast<double>(floor<seconds>(system_clock::now()).time_since_epoch().count());
}

double Bridge::milisecondsFromUnixStartUntillNow() {
    using namespace std::chrono;
    // A double holds whole numbers exactly up to 2^53, far above today's millisecond count, so the
    // conversion loses nothing.
    return static_cast<double>(floor<milliseconds>(system_clock::now()).time_since_epoch().count());
}

void Bridge::logScreenGoogleAnalytics(const std::string& title,
                                      const std::vector<std::string>* extraCustomDimensions) {
    AnalyticsLog::logScreen(title, extraCustomDimensions);
}

void Bridge::logEventGoogleAnalytics(const std::string& eventCategory, const std::string& eventAction,
                                     const std::vector<std::string>* extraCustomDimensions) {
    AnalyticsLog::logEvent(eventCategory, eventAction, "", std::nullopt, extraCustomDimensions);
}

void Bridge::logEventGoogleAnalytics(const std::string& eventCategory, const std::string& eventAction,
                                     const std::string& eventLabel,
                                     const std::vector<std::string>* extraCustomDimensions) {
    AnalyticsLog::logEvent(eventCategory, eventAction, eventLabel, std::nullopt, extraCustomDimensions);
}

void Bridge::logEventGoogleAnalytics(const std::string& eventCategory, const std::string& eventAction,
                                     const std::string& eventLabel, int32_t eventValue,
                                     const std::vector<std::string>* extraCustomDimensions) {
    // A value of 0 is passed on as a real value, unlike the nullopt the shorter overloads pass.
    AnalyticsLog::logEvent(eventCategory, eventAction, eventLabel, eventValue, extraCustomDimensions);
}

}  // namespace Quindar

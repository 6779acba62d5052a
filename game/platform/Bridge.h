// The one place where game code meets the platform's native services: game-services sign-in,
// leaderboard, achievements, native dialogs, package checks, addresses, sharing, immersive mode and
// analytics. Static; answers come back through the callback slots once their named event is listened to.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/platform/AchievementInfo.h"
#include "game/platform/Callback.h"

namespace engine {
class NativeServices;
}

namespace Quindar {

class Bridge {
public:
    Bridge() = delete;

    // Named native events.
    static constexpr const char* ApplicationDidBecomeActive = "APPLICATION_DID_BECOME_ACTIVE";
    static constexpr const char* ApplicationDidEnterBackground = "APPLICATION_DID_ENTER_BACKGROUND";
    static constexpr const char* ApplicationWillResignActive = "APPLICATION_WILL_RESIGN_ACTIVE";
    static constexpr const char* PlayerDisconnected = "PLAYER_DISCONNECTED";
    static constexpr const char* PackageInstalled = "PACKAGE_INSTALLED";
    static constexpr const char* GameCenterPlayerAuthenticated = "GAME_CENTER_PLAYER_AUTHENTICATED";
    static constexpr const char* GameCenterLeaderboardScoreLoaded = "GAME_CENTER_LEADERBOARD_SCORE_LOADED";
    static constexpr const char* AchievementsLoaded = "GAME_CENTER_ACHIEVEMENTS_LOADED";
    static constexpr const char* LocalNotificationReceived = "LOCAL_NOTIFICATION_RECEIVED";
    static constexpr const char* DeviceTokenRecieved = "DEVICE_TOKEN_RECEIVED";
    static constexpr const char* RemoteNotificationReceived = "REMOTE_NOTIFICATION_RECEIVED";

    // Callback slots. Game code adds its handlers and removes them again.
    static inline Callback<bool> OnGameCenterAuth;        // succeeded
    static inline Callback<bool, int32_t> OnScoreLoaded;  // succeeded, the player's own score
    static inline Callback<> OnPlayerDisconnected;
    static inline Callback<const std::string&, bool> OnPackageInstalled;  // package identifier, installed
    static inline Callback<> OnApplicationDidBecomeActive;  // nothing fills these on this platform
    static inline Callback<> OnApplicationDidEnterBackground;
    static inline Callback<> OnApplicationWillResignActive;
    static inline Callback<> OnProductViewDismissed;
    static inline Callback<int32_t> OnLocalNotificationReceived;
    static inline Callback<const std::vector<AchievementInfo>&> OnAchievementsLoaded;
    static inline Callback<const std::vector<uint8_t>&, const std::string&> OnTokenReceived;

    // The services behind the bridge (not owned; null: every operation does nothing). The app sets
    // them before building the scene; listeners registered earlier move over to the new services.
    static void setNativeServices(engine::NativeServices* services);
    static engine::NativeServices* nativeServices();

    // Platform tests.
    static bool isiOSOrAndroid();
    static bool isEditor();
    static bool isiOSOrAndroidOrEditor();

    // Connects the native source of one named event to its slot; registering twice delivers twice.
    // Names the bridge does not forward are ignored.
    static void addEventListener(const std::string& id);
    // Disconnects one registration of that name; nothing when there is none.
    static void removeEventListener(const std::string& eventID);
    // Registrations of a name currently connected (diagnostics and tests).
    static int listenerCount(const std::string& id);

    // Game services.
    static void initGameCenterManager();
    static bool IsPlayerConnected();
    static void loadCurrentPlayerScore(const std::string& leaderboardId);
    static void reportScore(int64_t score, const std::string& leaderboardId);
    static void showLeaderboard(const std::string& leaderboardId);
    static void showLeaderboards();
    static void ShowAchievements();
    static void UnlockAchievement(const std::string& achievementId);

    // Other apps, addresses, dialogs and sharing.
    static void CheckIsPackageInstalled(const std::string& packageId);
    static void showMessage(const std::string& title, const std::string& message);
    static void openUrl(const std::string& address);
    static void viewStoreProduct(const std::string& id);
    static void sendMail(const std::string& subject, const std::string& address);
    static void startShareIntent(const std::string& caption, const std::string& message);
    static void EnableImmersiveMode();

    // Wall-clock time since 1970-01-01 00:00:00 UTC, floored to whole seconds / milliseconds.
    static double secondsFromUnixStartUntillNow();
    static double milisecondsFromUnixStartUntillNow();
    static std::string UserId() { return ""; }

    // Hooks that do nothing on this platform; game code may call them all the same.
    static void LoadAchievements() {}
    static void RegisterAchievement(const std::string& /*id*/) {}
    static void ResetAchievements() {}
    static void showAppRating() {}
    static void RegisterForRemoteNotifications() {}
    static void startSessionGoogleAnalytics() {}
    static void StopSessionGoogleAnalytics() {}
    static void sendPendingEvents() {}

    // Analytics: appended to the analytics log of the data folder.
    static void logScreenGoogleAnalytics(const std::string& title,
                                         const std::vector<std::string>* extraCustomDimensions = nullptr);
    static void logEventGoogleAnalytics(const std::string& eventCategory, const std::string& eventAction,
                                        const std::vector<std::string>* extraCustomDimensions = nullptr);
    static void logEventGoogleAnalytics(const std::string& eventCategory, const std::string& eventAction,
                                        const std::string& eventLabel,
                                        const std::vector<std::string>* extraCustomDimensions = nullptr);
    static void logEventGoogleAnalytics(const std::string& eventCategory, const std::string& eventAction,
                                        const std::string& eventLabel, int32_t eventValue,
                                        const std::vector<std::string>* extraCustomDimensions = nullptr);
};

}  // namespace Quindar

// The race's calls out to the platform, in one place: analytics events, the game-service sign-in
// query, the leaderboard report and the score achievements, over the bridge and the app settings.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class RaceServices {
public:
    RaceServices() = delete;

    // One analytics event (category, action, label), without custom dimensions.
    static void logAnalyticsEvent(const std::string& category, const std::string& action,
                                  const std::string& label);
    // Whether the player is signed in to the game service (the saved flag, not a live query).
    static bool isSignedIn();
    // Submits a whole-number score to the app's leaderboard.
    static void reportScore(int64_t score);
    // Unlocks the score achievement with this index; an index outside the list is logged and ignored.
    static void unlockAchievement(int index);
    // Best score needed for each score achievement, by index (the app settings' list).
    static const std::vector<int32_t>& achievementThresholds();
    // Stamps every analytics line with the race clock from now on.
    static void stampAnalyticsWithRaceTime();
};

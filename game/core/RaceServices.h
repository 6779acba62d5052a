// The race's calls out to the platform: analytics events, the game-service sign-in query, the
// leaderboard report and the score achievements, behind one seam the race core calls.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class RaceServices {
public:
    RaceServices() = delete;

    // Sees every call on its way out, after it has gone to the platform (tests and the headless
    // report listen here). Not owned; nullptr removes it.
    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void analyticsEvent(const std::string& /*category*/, const std::string& /*action*/,
                                    const std::string& /*label*/) {}
        virtual void scoreReported(int64_t /*score*/, const std::string& /*leaderboardId*/) {}
        virtual void achievementUnlocked(const std::string& /*achievementId*/) {}
    };
    static void setListener(Listener* listener);

    // One analytics event (category, action, label).
    static void logAnalyticsEvent(const std::string& category, const std::string& action,
                                  const std::string& label);
    // Whether the player is signed in to the game service (the saved flag, not a live query).
    static bool isSignedIn();
    // Submits a whole-number score to the game's leaderboard.
    static void reportScore(int64_t score);
    // Unlocks the score achievement with this index; an index outside the list is logged and ignored.
    static void unlockAchievement(int index);
    // Best score needed for each score achievement, in the order of their identifiers.
    static const std::vector<int32_t>& achievementThresholds();
};

// The race's platform calls. Analytics and game-service operations are written to the log, one
// line per call, and passed to the listener; the sign-in state is the saved flag.
#include "game/core/RaceServices.h"

#include "engine/core/Log.h"
#include "game/persistence/Database.h"

namespace {

// Null until setListener is called, so every forwarding call below tests it first.
RaceServices::Listener* listener = nullptr;

// The app's score achievements and its leaderboard.
const std::vector<std::string>& achievementIds() {
    // The order is the index unlockAchievement takes, and it runs parallel to
    // achievementThresholds: index 2 is achievement_fast, which goes with 30000 points.
    static const std::vector<std::string> ids{"achievement_slow", "achievement_regular", "achievement_fast",
                                              "achievement_faster", "achievement_the_fastest"};
    return ids;
}

const std::string& leaderboardId() {
    static const std::string id = "com.pellworth.slipstream.leaderboard";
    return id;
}

}  // namespace

void RaceServices::setListener(Listener* value) {
    listener = value;
}

void RaceServices::logAnalyticsEvent(const std::string& category, const std::string& action,
                                     const std::string& label) {
    engine::log().info("Analytics event: {} / {} / {}", category, action, label);
    if (listener) listener->analyticsEvent(category, action, label);
}

bool RaceServices::isSignedIn() {
    // Read again at each call; no copy of the flag is kept here.
    return Database::LoadPlayerConnected();
}

void RaceServices::reportScore(int64_t score) {
    engine::log().info("Leaderboard {}: report score {}", leaderboardId(), score);
    if (listener) listener->scoreReported(score, leaderboardId());
}

void RaceServices::unlockAchievement(int index) {
    const auto& ids = achievementIds();
    // Tested while the index is still signed, because the casts to size_t below would turn -1 into
    // a huge position. With five identifiers 0 to 4 pass, while 5 is logged and returns before the
    // listener hears of it.
    if (index < 0 || index >= static_cast<int>(ids.size())) {
        engine::log().warn("Achievement index {} is outside the {} achievements; nothing unlocked", index,
                           ids.size());
        return;
    }
    engine::log().info("Unlock achievement {}", ids[static_cast<size_t>(index)]);
    if (listener) listener->achievementUnlocked(ids[static_cast<size_t>(index)]);
}

const std::vector<int32_t>& RaceServices::achievementThresholds() {
    // Must keep the length and order of achievementIds, so that the position of a threshold is
    // also the index to unlock.
    static const std::vector<int32_t> points{5000, 15000, 30000, 45000, 60000};
    return points;
}

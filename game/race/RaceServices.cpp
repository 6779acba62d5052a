// The race's platform calls over Quindar::Bridge, the app handler's sign-in flag and the app
// settings' leaderboard and achievements.
#include "game/race/RaceServices.h"

#include "engine/core/Log.h"
#include "game/core/GameplayData.h"
#include "game/platform/AnalyticsLog.h"
#include "game/platform/AppEventHandler.h"
#include "game/platform/AppEventHandlerData.h"
#include "game/platform/Bridge.h"

namespace {

// AnalyticsLog keeps the address of this function and not a number, so a reading gives the race
// clock at the moment of the call.
float raceClock() {
    return GameplayData::RaceTime;
}

}  // namespace

void RaceServices::logAnalyticsEvent(const std::string& category, const std::string& action,
                                     const std::string& label) {
    Quindar::Bridge::logEventGoogleAnalytics(category, action, label, nullptr);
}

bool RaceServices::isSignedIn() {
    return AppEventHandler::IsPlayerGameCenterAuthenticated();
}

void RaceServices::reportScore(int64_t score) {
    Quindar::Bridge::reportScore(score, AppEventHandlerData::Instance().leaderboardIdAndroid);
}

void RaceServices::unlockAchievement(int index) {
    const auto& ids = AppEventHandlerData::Instance().Achievements;
    // With five identifiers the indices 0 to 4 pass, while -1 and 5 end in the warning. An empty
    // list refuses every index, so the element access below stays within bounds.
    if (index < 0 || static_cast<size_t>(index) >= ids.size()) {
        engine::log().warn(
            "Achievement {} has no identifier in the app settings ({} listed); nothing unlocked", index,
            ids.size());
        return;
    }
    Quindar::Bridge::UnlockAchievement(ids[static_cast<size_t>(index)]);
}

const std::vector<int32_t>& RaceServices::achievementThresholds() {
    // Hands out a reference into the settings object instead of a copy, so a caller that keeps it
    // also sees later changes to the list.
    return AppEventHandlerData::Instance().AchievementPoints;
}

void RaceServices::stampAnalyticsWithRaceTime() {
    AnalyticsLog::raceTimeSource = &raceClock;
}

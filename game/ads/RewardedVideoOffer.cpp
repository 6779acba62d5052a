/*
 * Grants the reward at once off the phones; on a phone hands it to the ads manager, or logs an
 * error and drops it when there is none.
 */
#include "game/ads/RewardedVideoOffer.h"

#include "engine/core/Log.h"
#include "game/ads/AdsManager.h"
#include "game/platform/AppEventHandler.h"

void RewardedVideoOffer::offer(const std::string& location, std::function<void()> reward) {
    if (!AppEventHandler::IsiOSorAndroid()) {
        if (reward) reward();
        return;
    }
    AdsManager* ads = AdsManager::Instance();
    if (ads == nullptr) {
        engine::log().error("RewardedVideoOffer: no ads manager in the scene; \"{}\" is not offered",
                            location);
        return;
    }
    ads->ShowIncentiviced(location, std::move(reward));
}

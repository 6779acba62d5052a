// The rule of the rewarded-video buttons (continue the race, double the coins): on a phone the
// ads manager shows a video at the location and the reward comes when it pays out; on a desktop,
// where no video can be shown, the reward is given at once.
#pragma once

#include <functional>
#include <string>

class RewardedVideoOffer {
public:
    RewardedVideoOffer() = delete;

    static constexpr const char* SaveMe = "save-me";
    static constexpr const char* DoubleCoins = "double-coins";

    static void offer(const std::string& location, std::function<void()> reward);
};

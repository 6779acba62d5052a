// The format names the mediation service is started with.
#pragma once

struct QuindarMediationAdFormats {
    static constexpr const char* BANNER = "banner";
    static constexpr const char* INTERSTITIAL = "interstitial";
    static constexpr const char* REWARDED_VIDEO = "rewardedvideo";
};

/*
 * Matches the description exactly, case included, and overrides just the parts that differ from
 * the class's smart-bottom defaults. The shared presets are built through the same constructor, so
 * a preset and a settings object made from its name hold equal values.
 */
#include "game/ads/mediation/QuindarMediationBannerSettings.h"

QuindarMediationBannerSettings::QuindarMediationBannerSettings(std::string_view description) {
    if (description == "BANNER_TOP") {
        size = QuindarMediationBannerSize::BANNER;
        position = QuindarMediationBannerPosition::TOP;
    } else if (description == "BANNER_BOTTOM") {
        size = QuindarMediationBannerSize::BANNER;
    } else if (description == "SMART_TOP") {
        position = QuindarMediationBannerPosition::TOP;
    }
}

// SMART_BOTTOM has no branch above; it gets both values from the defaults.
const QuindarMediationBannerSettings QuindarMediationBannerSettings::SMART_TOP{"SMART_TOP"};
const QuindarMediationBannerSettings QuindarMediationBannerSettings::SMART_BOTTOM{"SMART_BOTTOM"};
const QuindarMediationBannerSettings QuindarMediationBannerSettings::BANNER_TOP{"BANNER_TOP"};
const QuindarMediationBannerSettings QuindarMediationBannerSettings::BANNER_BOTTOM{"BANNER_BOTTOM"};

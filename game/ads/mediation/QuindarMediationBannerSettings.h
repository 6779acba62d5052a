// How a banner is shown: smart-sized or a fixed banner, at the bottom or the top of the screen,
// built from a description such as "SMART_BOTTOM". Four shared presets cover every use.
#pragma once

#include <cstdint>
#include <string_view>

enum class QuindarMediationBannerSize : int32_t { SMART = 0, BANNER = 1 };
enum class QuindarMediationBannerPosition : int32_t { BOTTOM = 0, TOP = 1 };

class QuindarMediationBannerSettings {
public:
    // "BANNER_TOP", "BANNER_BOTTOM", "SMART_TOP"; any other text is smart at the bottom.
    explicit QuindarMediationBannerSettings(std::string_view description);

    QuindarMediationBannerSize size = QuindarMediationBannerSize::SMART;
    QuindarMediationBannerPosition position = QuindarMediationBannerPosition::BOTTOM;

    static const QuindarMediationBannerSettings SMART_TOP;
    static const QuindarMediationBannerSettings SMART_BOTTOM;
    static const QuindarMediationBannerSettings BANNER_TOP;
    static const QuindarMediationBannerSettings BANNER_BOTTOM;
};

// The names of the themes, as they appear in block copy names and in track data files.
#pragma once

#include <optional>
#include <string_view>

#include "game/types/ThemeId.h"

constexpr std::string_view themeName(ThemeId themeID) {
    switch (themeID) {
        case ThemeId::None:
            return "None";
        case ThemeId::Theme01:
            return "Theme01";
        case ThemeId::Theme02:
            return "Theme02";
        case ThemeId::Theme03:
            return "Theme03";
    }
    return "Unknown";
}

// Every ThemeId value, None included; keep in step with ThemeId.
constexpr int ThemeIdCount = 4;

constexpr std::optional<ThemeId> themeFromName(std::string_view name) {
    for (int value = 0; value < ThemeIdCount; ++value)
        if (themeName(static_cast<ThemeId>(value)) == name) return static_cast<ThemeId>(value);
    return std::nullopt;
}

/*
 * Looks up icon glyphs by name in a fixed table, which can also be listed whole.
 */
#include "engine/ui/UIIcons.h"

#include <array>
#include <utility>

namespace engine::UIIcons {

namespace {

// The count must match the rows: a larger one would leave empty pairs in all().
constexpr std::array<std::pair<std::string_view, std::string_view>, 16> iconNames{{
    {"coin", coin},
    {"lock", lock},
    {"lockOpen", lockOpen},
    {"play", play},
    {"arrowLeft", arrowLeft},
    {"arrowRight", arrowRight},
    {"soundOn", soundOn},
    {"soundOff", soundOff},
    {"trophy", trophy},
    {"gear", gear},
    {"share", share},
    {"star", star},
    {"plus", plus},
    {"check", check},
    {"gift", gift},
    {"apps", apps},
}};

}  // namespace

std::span<const std::pair<std::string_view, std::string_view>> all() {
    return iconNames;
}

std::string_view byName(std::string_view name) {
    // An exact, case-sensitive match; the first hit wins.
    for (const auto& [key, glyph] : iconNames)
        if (key == name) return glyph;
    return {};
}

}  // namespace engine::UIIcons

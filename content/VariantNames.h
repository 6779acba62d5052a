// The names the scene data writes for the variant enumerations, in one table per enumeration,
// so the loader and the start-up summary agree on spelling.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "game/types/GameVariant.h"
#include "game/types/ThemeId.h"

namespace content {

// The primary template is declared but has no body, so nameOf, valueNamed or acceptedNames used
// with an enumeration that has no specialization stops the build rather than failing at run time.
// A new enumeration needs its own specialization with both `type` and `values`.
template <class E>
struct VariantNames;

template <>
struct VariantNames<GameDirection> {
    static constexpr std::string_view type = "GameDirection";
    // The entry count is written by hand and must follow the list. Too many entries do not
    // compile, but too few do: the rest become pairs of an empty name and the enumeration's zero
    // value, and valueNamed("") would then succeed.
    static constexpr std::array<std::pair<std::string_view, GameDirection>, 3> values{{
        {"Forward", GameDirection::Forward},
        {"Backward", GameDirection::Backward},
        {"Static", GameDirection::Static},
    }};
};

template <>
struct VariantNames<GameStaticType> {
    static constexpr std::string_view type = "GameStaticType";
    static constexpr std::array<std::pair<std::string_view, GameStaticType>, 2> values{{
        {"Heavy", GameStaticType::Heavy},
        {"Light", GameStaticType::Light},
    }};
};

template <>
struct VariantNames<GameShots> {
    static constexpr std::string_view type = "GameShots";
    static constexpr std::array<std::pair<std::string_view, GameShots>, 2> values{{
        {"On", GameShots::On},
        {"Off", GameShots::Off},
    }};
};

template <>
struct VariantNames<GameRamps> {
    static constexpr std::string_view type = "GameRamps";
    static constexpr std::array<std::pair<std::string_view, GameRamps>, 2> values{{
        {"On", GameRamps::On},
        {"Off", GameRamps::Off},
    }};
};

template <>
struct VariantNames<GameEnvironment> {
    static constexpr std::string_view type = "GameEnvironment";
    static constexpr std::array<std::pair<std::string_view, GameEnvironment>, 2> values{{
        {"Land", GameEnvironment::Land},
        {"Air", GameEnvironment::Air},
    }};
};

template <>
struct VariantNames<GameDaytime> {
    static constexpr std::string_view type = "GameDaytime";
    static constexpr std::array<std::pair<std::string_view, GameDaytime>, 2> values{{
        {"Day", GameDaytime::Day},
        {"Night", GameDaytime::Night},
    }};
};

template <>
struct VariantNames<GameCategory> {
    static constexpr std::string_view type = "GameCategory";
    static constexpr std::array<std::pair<std::string_view, GameCategory>, 3> values{{
        {"Vehicle", GameCategory::Vehicle},
        {"Animal", GameCategory::Animal},
        {"Thing", GameCategory::Thing},
    }};
};

template <>
struct VariantNames<GameAnimation> {
    static constexpr std::string_view type = "GameAnimation";
    static constexpr std::array<std::pair<std::string_view, GameAnimation>, 3> values{{
        {"None", GameAnimation::None},
        {"Legacy", GameAnimation::Legacy},
        {"Nodal", GameAnimation::Nodal},
    }};
};

template <>
struct VariantNames<ThemeId> {
    static constexpr std::string_view type = "ThemeId";
    // "None" is an ordinary entry: valueNamed<ThemeId>("None") gives an optional that holds
    // ThemeId::None, while an unknown name gives an empty optional. Callers must keep the two
    // apart.
    static constexpr std::array<std::pair<std::string_view, ThemeId>, 4> values{{
        {"None", ThemeId::None},
        {"Theme01", ThemeId::Theme01},
        {"Theme02", ThemeId::Theme02},
        {"Theme03", ThemeId::Theme03},
    }};
};

// The written name of a value; "?" for a value outside the table.
template <class E>
constexpr std::string_view nameOf(E value) {
    // Searches in table order, so if two names were listed for one value, the first would be the
    // one written. The returned view points at a string literal and stays valid for the whole run.
    for (const auto& [name, entry] : VariantNames<E>::values) {
        if (entry == value) return name;
    }
    return "?";
}

// The value written as `name` (case matters), or nothing for an unknown name.
template <class E>
constexpr std::optional<E> valueNamed(std::string_view name) {
    // The bindings are the other way round than in nameOf: here `entry` is the text and `value`
    // the enumerator. The whole string must match, so "forward" or "Forward " finds nothing.
    for (const auto& [entry, value] : VariantNames<E>::values) {
        if (entry == name) return value;
    }
    return std::nullopt;
}

// "Forward, Backward, Static": the accepted names, for error messages.
template <class E>
std::string acceptedNames() {
    std::string list;
    for (const auto& [name, value] : VariantNames<E>::values) {
        // The separator goes in front of each name but the first, so none trails: GameShots gives
        // "On", then "On, Off".
        if (!list.empty()) list += ", ";
        list += name;
    }
    return list;
}

}  // namespace content

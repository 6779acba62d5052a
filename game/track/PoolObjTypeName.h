// The names of the pooled kinds, as they appear in pooled copy names and in track data files.
#pragma once

#include <optional>
#include <string_view>

#include "game/types/PoolObjType.h"

constexpr std::string_view poolObjTypeName(PoolObjType type) {
    switch (type) {
        case PoolObjType::None:
            return "None";
        case PoolObjType::Turbo:
            return "Turbo";
        case PoolObjType::Checkpoint:
            return "Checkpoint";
        case PoolObjType::Opponent:
            return "Opponent";
        case PoolObjType::Coin:
            return "Coin";
        case PoolObjType::Opponent_Slow:
            return "Opponent_Slow";
        case PoolObjType::Ramp:
            return "Ramp";
        case PoolObjType::RampCoin:
            return "RampCoin";
    }
    return "Unknown";
}

// Every PoolObjType value, None included; keep in step with PoolObjType.
constexpr int PoolObjTypeCount = 8;

constexpr std::optional<PoolObjType> poolObjTypeFromName(std::string_view name) {
    for (int value = 0; value < PoolObjTypeCount; ++value)
        if (poolObjTypeName(static_cast<PoolObjType>(value)) == name) return static_cast<PoolObjType>(value);
    return std::nullopt;
}

// The enumerations that choose the variant of the game template a build is.
// Their values are fixed: saved data, remote sheets and the scene data use the numbers.
#pragma once

#include <cstdint>

enum class GameDirection : int32_t { Forward = 0, Backward = 1, Static = 2 };
enum class GameStaticType : int32_t { Heavy = 0, Light = 1 };
// For shots and ramps, 0 means On.
enum class GameShots : int32_t { On = 0, Off = 1 };
enum class GameRamps : int32_t { On = 0, Off = 1 };
enum class GameEnvironment : int32_t { Land = 0, Air = 1 };
enum class GameDaytime : int32_t { Day = 0, Night = 1 };
enum class GameCategory : int32_t { Vehicle = 0, Animal = 1, Thing = 2 };
enum class GameAnimation : int32_t { None = 0, Legacy = 1, Nodal = 2 };

// The one of three settings that belongs to a race run in `direction`.
template <class T>
constexpr T byDirection(GameDirection direction, T forward, T backward, T still) {
    switch (direction) {
        case GameDirection::Backward:
            return backward;
        case GameDirection::Static:
            return still;
        case GameDirection::Forward:
            break;
    }
    return forward;
}

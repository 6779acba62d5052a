// A lane command from the player, the selection screen or a lane query.
#pragma once

#include <cstdint>

enum class InputAction : int32_t { None = 0, Left = 1, Right = 2 };

// The theme of a track block. None is never used for a block.
#pragma once

#include <cstdint>

enum class ThemeId : int32_t { None = 0, Theme01 = 1 };

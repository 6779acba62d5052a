// The theme of a track block: the look of its road and scenery. None is never used for a block.
#pragma once

#include <cstdint>

enum class ThemeId : int32_t {
    None = 0,
    Theme01 = 1,  // city: buildings, lamp posts and park trees beside red and white kerbs
    Theme02 = 2,  // countryside: fields, hedges, farms and fences
    Theme03 = 3,  // coast: a beach and the sea on one side, palms and dunes on the other
};

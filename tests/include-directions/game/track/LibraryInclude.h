// Planted: a library header that only engine/ may include.
#pragma once

#include <SDL2/SDL.h>

#include "game/racers/UpwardInclude.h"

// Planted: a racer reaching up into the race flow.
#pragma once

#include "game/race/Gameplay.h"
#include "game/types/RaceState.h"

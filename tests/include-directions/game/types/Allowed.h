// Allowed: the floor includes nothing of the game.
#pragma once

#include <cstdint>

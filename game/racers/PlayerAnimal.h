// The player's racer in a build of animals. It adds nothing: what differs by category is decided
// at run time from the race's category.
#pragma once

#include "game/racers/Player.h"

class PlayerAnimal : public Player {};

// The traffic of a animal build. It drives like every opponent; the class exists so that the
// scene and the animation can tell the category of a traffic object by its type.
#pragma once

#include "game/racers/Opponent.h"

class OpponentAnimal : public Opponent {};

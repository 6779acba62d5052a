// The racer base's run start and end.
#include "game/racers/Character.h"

void Character::StartRunningHandler(void* /*sender*/, StartRaceEventArgs& /*args*/) {
    // the racer's behaviour comes with the racer physics
}

void Character::EndRunningHandler(void* /*sender*/, EventArgs& /*args*/) {
    // the racer's behaviour comes with the racer physics
}

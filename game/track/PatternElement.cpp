// The lane lookup of a pattern element.
#include "game/track/PatternElement.h"

#include "game/racers/Lane.h"

Lane* PatternElement::lane() const {
    Lane* found = Lane::At(static_cast<int>(laneId));
    return found != nullptr ? found : Lane::Middle();
}

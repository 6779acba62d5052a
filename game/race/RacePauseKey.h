// The pause key of the desktop (P): pauses a running race and lets it go on when pressed again.
// It holds the race the way the foreground pause does (state Pause, a hard pause of the racers),
// and lets go only of a pause it made.
#pragma once

#include "engine/Engine.h"
#include "engine/input/Input.h"

class Gameplay;

class RacePauseKey : public engine::Behaviour {
public:
    void update() override;

    Gameplay* gameplay = nullptr;  // the race's state machine; nothing happens without one
    engine::Key key = engine::Key::P;

    // The race is held by this key (and not by anything else).
    bool holding() const { return pausedByKey; }

private:
    bool pausedByKey = false;
};

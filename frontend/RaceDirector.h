// Plays the part of the selection and score screens until they exist: chooses a racer and raises
// SelectToPlay as the selection screen would (1.5 s wait), takes the continues it was given when the
// race dies, lets the dead countdown run out, and leaves the score moment with EndRace.
#pragma once

#include <functional>

#include "engine/Engine.h"
#include "frontend/headless/RaceReport.h"

class Gameplay;
class PoolManager;

namespace frontend {

class RaceDirector : public engine::Behaviour {
public:
    // Which racer the next race uses, by its number in this run (0, 1, ...).
    std::function<int(int race)> racerFor = [](int) { return 0; };
    int continuesPerRace = 0;
    float saveMeDelay = 0.5f;  // seconds of game time between the save-me offer and the continue
    float scoreDelay = 0.0f;   // seconds the score moment lasts before EndRace
    std::function<void(const RaceReport&)> onRaceFinished;
    const Gameplay* gameplay = nullptr;  // where the checkpoints crossed are counted
    const PoolManager* pools = nullptr;  // the first race waits until the pools are filled

    void update() override;

    int racesFinished() const { return finished; }

private:
    enum class Phase { Idle, Starting, Racing, Dead, Score };

    void startRace();
    RaceReport report() const;

    Phase phase = Phase::Idle;
    int finished = 0;
    int racer = 0;
    int startFrame = 0;
    float phaseStart = 0.0f;
    int continuesTaken = 0;
};

}  // namespace frontend

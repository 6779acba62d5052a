// Plays the game through its screens when nobody does, pressing the same widgets a person would.
// On the selection screen: with spending on it first buys what the coins allow (the cheapest next
// upgrade of the racer it will race, then the next racer still to buy), it browses to the racer
// with the arrows, and presses play. On the save-me offer it presses continue while it has
// continues left and give up otherwise; on the score screen it waits for the count-up, doubles
// the coins and presses the button back to the selection screen. With `autoPlay` off (a person
// at the window) it only watches, to report each race.
#pragma once

#include <functional>

#include "engine/Engine.h"
#include "frontend/headless/RaceReport.h"

class Gameplay;
class SelectionManager;

namespace content {
struct Screens;
}

namespace frontend {

class RaceDirector : public engine::Behaviour {
public:
    bool autoPlay = true;
    bool spend = false;  // buy what the coins allow before each race
    // Which racer the next race uses, by its number in this run (0, 1, ...).
    std::function<int(int race)> racerFor = [](int) { return 0; };
    int continuesPerRace = 0;
    float saveMeDelay = 0.5f;  // seconds of game time between the save-me offer and the continue
    float scoreDelay = 0.0f;   // seconds the score screen stays after its count-up before back
    std::function<void(const RaceReport&)> onRaceFinished;
    const Gameplay* gameplay = nullptr;  // where the checkpoints crossed are counted
    SelectionManager* selection = nullptr;
    const content::Screens* screens = nullptr;

    void update() override;

    int racesFinished() const { return finished; }
    int purchases() const { return bought; }

private:
    enum class Phase { Menu, Starting, Racing, Dead, Score };

    // One step on the selection screen per frame, as a person presses one thing at a time.
    void menuStep();
    bool spendStep(int wanted);
    bool browseTo(int racer);
    bool press(const char* widget);
    bool shown(const char* widget) const;
    void scoreStep(float now);
    void finishRace(const RaceReport& result);
    RaceReport report() const;

    Phase phase = Phase::Menu;
    int finished = 0;
    int racer = 0;
    int startFrame = 0;
    float phaseStart = 0.0f;
    int continuesTaken = 0;
    int bought = 0;
    int waitFrames = 0;  // frames to let the widgets refresh after a press
    bool doubled = false;
    bool tutorialRace = false;
};

}  // namespace frontend

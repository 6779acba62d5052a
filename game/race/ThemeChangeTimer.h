// When the road changes its look during a race: some time after the last change, between the
// race's earliest and latest theme change times, the timer asks for another theme (ChangeTheme).
// Gameplay runs it on the race clock, so it stands still in the tutorial, in a pause and after
// the time-out.
#pragma once

class ThemeChangeTimer {
public:
    static constexpr int oddsRange = 1000;  // draws 0..999 once the earliest time has passed
    static constexpr int oddsHit = 4;       // a draw at or below this changes the theme

    // At race start: the next change is counted from `raceTime`.
    void restart(float raceTime) { lastChange = raceTime; }
    // Once per racing frame; true when the theme should change now (the timer restarts then).
    bool tick(float raceTime, float changeTimeMin, float changeTimeMax);

private:
    float lastChange = 0.0f;  // race clock of the last change (or of the race start), seconds
};

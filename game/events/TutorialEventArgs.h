// Argument records of the tutorial events.
#pragma once

#include "game/events/EventArgs.h"
#include "game/tutorial/TutorialTypes.h"

class StartTutorialStepEventArgs : public EventArgs {
public:
    explicit StartTutorialStepEventArgs(::TutorialStep step_) : step(step_) {}

    ::TutorialStep Step() const { return step; }

private:
    ::TutorialStep step;
};

class StartTutorialStateEventArgs : public EventArgs {
public:
    explicit StartTutorialStateEventArgs(::TutorialState state_) : state(state_) {}

    ::TutorialState State() const { return state; }

private:
    ::TutorialState state;
};

class TutorialCowntDownEventArgs : public EventArgs {
public:
    explicit TutorialCowntDownEventArgs(float cowntDown_) : cowntDown(cowntDown_) {}

    float CowntDown() const { return cowntDown; }

private:
    float cowntDown;  // seconds left
};

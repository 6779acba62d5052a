// Argument records of the tutorial events.
#pragma once

#include "game/events/EventArgs.h"
#include "game/events/FieldVisitor.h"
#include "game/types/TutorialTypes.h"

// The tutorial records each pass one value, a step, a state or a time, from the raiser to the
// handlers. The value is set at construction and read by a getter or, under its name, by a
// visitor.
class StartTutorialStepEventArgs : public EventArgs {
public:
    explicit StartTutorialStepEventArgs(::TutorialStep step_) : step(step_) {}

    ::TutorialStep Step() const { return step; }

    void visitFields(FieldVisitor& visitor) const { visitor.field("step", step); }

private:
    ::TutorialStep step;
};

// Separate from the step record, so a TutorialState and a TutorialStep cannot be mixed up in a
// handler.
class StartTutorialStateEventArgs : public EventArgs {
public:
    explicit StartTutorialStateEventArgs(::TutorialState state_) : state(state_) {}

    ::TutorialState State() const { return state; }

    void visitFields(FieldVisitor& visitor) const { visitor.field("state", state); }

private:
    ::TutorialState state;
};

// A snapshot of the time at construction; a later value needs a new record.
class TutorialCowntDownEventArgs : public EventArgs {
public:
    explicit TutorialCowntDownEventArgs(float cowntDown_) : cowntDown(cowntDown_) {}

    float CowntDown() const { return cowntDown; }

    void visitFields(FieldVisitor& visitor) const { visitor.field("cowntDown", cowntDown); }

private:
    float cowntDown;  // seconds left
};

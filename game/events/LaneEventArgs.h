// Argument records of the lane and input events, including the NextLane request and the
// claim flag of OpponentRandomChangeLane.
#pragma once

#include "game/events/EventArgs.h"
#include "game/events/FieldVisitor.h"
#include "game/types/InputAction.h"

// Carries lanes and input actions from the code that raises an event to its subscribers. The
// constructors fix the inputs, and two records also take something back: NextLaneEventArgs an
// answer, OpponentRandomChangeLaneEventArgs a claim that later subscribers can see. Lanes are held
// as raw pointers that the records do not delete.
class Lane;

class PlayerInputKeyEventArgs : public EventArgs {
public:
    explicit PlayerInputKeyEventArgs(::InputAction inputAction_) : inputAction(inputAction_) {}

    ::InputAction InputAction() const { return inputAction; }

    void visitFields(FieldVisitor& visitor) const { visitor.field("inputAction", inputAction); }

private:
    ::InputAction inputAction;
};

class PlayerChangeLaneEventArgs : public EventArgs {
public:
    explicit PlayerChangeLaneEventArgs(::Lane* newLane_) : newLane(newLane_) {}

    ::Lane* NewLane() const { return newLane; }

    void visitFields(FieldVisitor& visitor) const { visitor.field("newLane", newLane); }

private:
    ::Lane* newLane;
};

class NextLaneEventArgs : public EventArgs {
public:
    NextLaneEventArgs(::Lane* currentLane_, ::InputAction action_)
        : currentLane(currentLane_), action(action_) {}

    ::Lane* CurrentLane() const { return currentLane; }
    ::Lane* NewLane() const { return newLane; }
    ::InputAction Action() const { return action; }
    // A later call overwrites an earlier answer, and setting null looks the same as not answering.
    void setNewLane(::Lane* value) { newLane = value; }

    void visitFields(FieldVisitor& visitor) const {
        visitor.field("currentLane", currentLane);
        visitor.field("action", action);
    }
    // Separate from visitFields, which leaves newLane out, so a reader can show the question
    // before the subscribers run and the answer afterwards.
    void visitReply(FieldVisitor& visitor) const { visitor.field("newLane", newLane); }

private:
    ::Lane* currentLane;
    ::Lane* newLane = nullptr;  // the neighbour lane; null until answered
    ::InputAction action;
};

class OpponentRandomChangeLaneEventArgs : public EventArgs {
public:
    explicit OpponentRandomChangeLaneEventArgs(::Lane* newLane_) : newLane(newLane_) {}

    ::Lane* NewLane() const { return newLane; }
    bool Done() const { return done; }
    // The flag stops nothing by itself: a subscriber must check Done() before it takes the lane,
    // or two opponents may accept the same offer.
    void setDone(bool value) { done = value; }

    void visitFields(FieldVisitor& visitor) const {
        visitor.field("newLane", newLane);
        // Reads false before a claim and true after it, so the output depends on when the record
        // is visited.
        visitor.field("done", done);
    }

private:
    ::Lane* newLane;
    bool done = false;  // set by the opponent that takes the offer
};

class SelectionInputKeyEventArgs : public EventArgs {
public:
    explicit SelectionInputKeyEventArgs(::InputAction inputAction_) : inputAction(inputAction_) {}

    ::InputAction InputAction() const { return inputAction; }

    void visitFields(FieldVisitor& visitor) const { visitor.field("inputAction", inputAction); }

private:
    ::InputAction inputAction;
};

// Argument records of the selection, shop and progress events.
#pragma once

#include "game/events/EventArgs.h"
#include "game/events/FieldVisitor.h"

// Each of these records carries a single racer index from the raiser to the handlers, fixed at
// construction and offered both through a getter and, by name, through visitFields. The index is
// stored without a range check, so it must already fit the roster when the event is raised.
class FocusPlayerEventArgs : public EventArgs {
public:
    explicit FocusPlayerEventArgs(int focusedPlayer_) : focusedPlayer(focusedPlayer_) {}

    int FocusedPlayer() const { return focusedPlayer; }

    void visitFields(FieldVisitor& visitor) const { visitor.field("focusedPlayer", focusedPlayer); }

private:
    int focusedPlayer;  // racer index
};

class BuyPlayerWithCoinsEventArgs : public EventArgs {
public:
    explicit BuyPlayerWithCoinsEventArgs(int player_) : player(player_) {}

    int Player() const { return player; }

    void visitFields(FieldVisitor& visitor) const { visitor.field("player", player); }

private:
    int player;  // racer index
};

// Has the same content as BuyPlayerWithCoinsEventArgs but is a separate type, so code written for
// a purchase cannot be handed an unlock by mistake.
class UnlockPlayerEventArgs : public EventArgs {
public:
    explicit UnlockPlayerEventArgs(int player_) : player(player_) {}

    int Player() const { return player; }

    void visitFields(FieldVisitor& visitor) const { visitor.field("player", player); }

private:
    int player;  // racer index
};

class UpgradeEventArgs : public EventArgs {
public:
    explicit UpgradeEventArgs(int focusedPlayer_) : focusedPlayer(focusedPlayer_) {}

    int FocusedPlayer() const { return focusedPlayer; }

    // Visits the index as "focusedPlayer", the name FocusPlayerEventArgs also uses, while the
    // purchase and unlock records visit theirs as "player".
    void visitFields(FieldVisitor& visitor) const { visitor.field("focusedPlayer", focusedPlayer); }

private:
    int focusedPlayer;  // racer index
};

// Argument records of the boost, meter and time events: turbo, combos, slipstream,
// coins and the meters they add.
#pragma once

#include "game/events/EventArgs.h"
#include "game/events/FieldVisitor.h"

namespace engine {
// Only pointers to it are stored here, so the forward declaration is enough. Code that follows
// such a pointer must include the full type itself.
class GameObject;
}  // namespace engine

// The pointer is borrowed: the record has no destructor and never frees the object. The bus builds
// the record on the stack for a single raise, so a handler that needs the object later must keep
// the pointer and not the record's address.
class TakeTurboEventArgs : public EventArgs {
public:
    explicit TakeTurboEventArgs(engine::GameObject* turboObj_) : turboObj(turboObj_) {}

    engine::GameObject* TurboObj() const { return turboObj; }

    // Event looks for this exact const member at compile time. If it were renamed or lost its
    // const, the code would still build, but a raise hook would be shown no fields.
    void visitFields(FieldVisitor& visitor) const { visitor.field("turboObj", turboObj); }

private:
    engine::GameObject* turboObj;  // the turbo item taken
};

class AddComboEventArgs : public EventArgs {
public:
    explicit AddComboEventArgs(int amount_) : amount(amount_) {}

    int Amount() const { return amount; }

    void visitFields(FieldVisitor& visitor) const { visitor.field("amount", amount); }

private:
    int amount;  // combo steps
};

// Carries an id where the turbo and coin records carry a pointer, so a subscriber can compare it
// but cannot reach the object through the record.
class GetItemSlipSteamEventArgs : public EventArgs {
public:
    explicit GetItemSlipSteamEventArgs(int enemyID_) : enemyID(enemyID_) {}

    int EnemyID() const { return enemyID; }

    void visitFields(FieldVisitor& visitor) const { visitor.field("enemyID", enemyID); }

private:
    int enemyID;  // instance id of the opponent object ahead
};

class AddTimeEventArgs : public EventArgs {
public:
    // Takes the value as given; zero or negative amounts are passed on unchanged.
    explicit AddTimeEventArgs(float extraTime_) : extraTime(extraTime_) {}

    float ExtraTime() const { return extraTime; }

    void visitFields(FieldVisitor& visitor) const { visitor.field("extraTime", extraTime); }

private:
    float extraTime;  // seconds
};

// Same shape as the combo and explosion meter records, yet a type of its own, so a handler written
// for one cannot be subscribed to another by mistake.
class AddTurboMetersEventArgs : public EventArgs {
public:
    explicit AddTurboMetersEventArgs(float score_) : score(score_) {}

    float Score() const { return score; }

    void visitFields(FieldVisitor& visitor) const { visitor.field("score", score); }

private:
    float score;  // meters
};

class AddComboMetersEventArgs : public EventArgs {
public:
    explicit AddComboMetersEventArgs(float score_) : score(score_) {}

    float Score() const { return score; }

    void visitFields(FieldVisitor& visitor) const { visitor.field("score", score); }

private:
    float score;  // meters
};

class AddExplosionMetersEventArgs : public EventArgs {
public:
    explicit AddExplosionMetersEventArgs(float score_) : score(score_) {}

    float Score() const { return score; }

    void visitFields(FieldVisitor& visitor) const { visitor.field("score", score); }

private:
    float score;  // meters
};

class TakeCoinEventArgs : public EventArgs {
public:
    explicit TakeCoinEventArgs(engine::GameObject* coinObj_) : coinObj(coinObj_) {}

    engine::GameObject* CoinObj() const { return coinObj; }

    void visitFields(FieldVisitor& visitor) const { visitor.field("coinObj", coinObj); }

private:
    engine::GameObject* coinObj;  // the coin taken
};

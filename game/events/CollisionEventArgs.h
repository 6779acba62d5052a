// Argument records of the collision, jump and shot events.
#pragma once

#include <glm/vec3.hpp>

#include "game/events/EventArgs.h"
#include "game/events/FieldVisitor.h"

namespace engine {
// Pointers to these two types need no definition, whereas glm::vec3 is held by value and therefore
// needs its header.
class GameObject;
class Transform;
}  // namespace engine

// The two flags combine into four cases: a hit at the front on the right side is frontHit true and
// leftHit false. They sit side by side in the constructor with the same type, so swapping them
// compiles without complaint.
class PlayerHitEventArgs : public EventArgs {
public:
    PlayerHitEventArgs(bool frontHit_, bool leftHit_, glm::vec3 contactPoint_,
                       engine::Transform* myTransform_)
        : frontHit(frontHit_), leftHit(leftHit_), contactPoint(contactPoint_), myTransform(myTransform_) {}

    bool FrontHit() const { return frontHit; }
    bool LeftHit() const { return leftHit; }
    glm::vec3 ContactPoint() const { return contactPoint; }
    engine::Transform* MyTransform() const { return myTransform; }

    void visitFields(FieldVisitor& visitor) const {
        visitor.field("frontHit", frontHit);
        visitor.field("leftHit", leftHit);
        visitor.field("contactPoint", contactPoint);
        visitor.field("myTransform", myTransform);
    }

private:
    bool frontHit;
    bool leftHit;
    // Copied by value, so it stays at the place of the hit while myTransform, a pointer, shows
    // wherever the player is when the handler reads it.
    glm::vec3 contactPoint;          // world position
    engine::Transform* myTransform;  // placement of the player
};

class OpponentHitEventArgs : public EventArgs {
public:
    OpponentHitEventArgs(bool backHit_, glm::vec3 contactPoint_, engine::Transform* myTransform_)
        : backHit(backHit_), contactPoint(contactPoint_), myTransform(myTransform_) {}

    bool BackHit() const { return backHit; }
    glm::vec3 ContactPoint() const { return contactPoint; }
    engine::Transform* MyTransform() const { return myTransform; }

    // Visits in declaration order, giving each value a text name by hand. A new field must be
    // added here as well, or a raise hook will not see it.
    void visitFields(FieldVisitor& visitor) const {
        visitor.field("backHit", backHit);
        visitor.field("contactPoint", contactPoint);
        visitor.field("myTransform", myTransform);
    }

private:
    bool backHit;
    glm::vec3 contactPoint;          // world position
    engine::Transform* myTransform;  // placement of the opponent
};

// Holds no contact point, unlike the two hit records; a handler that needs a position has to take
// it from the transform while that object still exists.
class OpponentExplosionEventArgs : public EventArgs {
public:
    OpponentExplosionEventArgs(engine::Transform* myTransform_, bool otherIsPlayer_)
        : myTransform(myTransform_), otherIsPlayer(otherIsPlayer_) {}

    engine::Transform* MyTransform() const { return myTransform; }
    bool OtherIsPlayer() const { return otherIsPlayer; }

    void visitFields(FieldVisitor& visitor) const {
        visitor.field("myTransform", myTransform);
        visitor.field("otherIsPlayer", otherIsPlayer);
    }

private:
    engine::Transform* myTransform;  // placement of the opponent
    bool otherIsPlayer;              // the player caused it
};

// Carries only the transform for the effect, so a subscriber cannot tell from the record which
// opponent fired.
class OpponentShotEventArgs : public EventArgs {
public:
    explicit OpponentShotEventArgs(engine::Transform* particleParent_) : particleParent(particleParent_) {}

    engine::Transform* ParticleParent() const { return particleParent; }

    void visitFields(FieldVisitor& visitor) const { visitor.field("particleParent", particleParent); }

private:
    engine::Transform* particleParent;  // where the shot effect starts
};

// The record does not own the shot. Handlers run one after another on the same pointer, so one
// that destroys the shot affects those after it.
class ShotHitPlayerEventArgs : public EventArgs {
public:
    explicit ShotHitPlayerEventArgs(engine::GameObject* shot_) : shot(shot_) {}

    engine::GameObject* Shot() const { return shot; }

    void visitFields(FieldVisitor& visitor) const { visitor.field("shot", shot); }

private:
    engine::GameObject* shot;  // the shot that hit
};

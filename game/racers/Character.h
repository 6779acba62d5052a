// The base of every racer on the road (the player's racer and the traffic): lane tracking, the
// lane-change force model, lane queries, contact points on the racer's box and the shadow lookup.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/Engine.h"
#include "game/events/EventArgs.h"
#include "game/events/RaceFlowEventArgs.h"
#include "game/racers/Lane.h"
#include "game/types/InputAction.h"

namespace engine {
class BoxCollider;
class Rigidbody;
}  // namespace engine

class Character : public engine::Behaviour {
public:
    // Lane tracking. newLane differs from currentLane while a lane change is under way.
    Lane* CurrentLane() const { return currentLane; }
    Lane* NewLane() const { return newLane; }

    engine::Rigidbody* rb = nullptr;         // the racer's physics body
    bool running = false;                    // the race drives the racer
    float targetSpeed = 0.0f;                // units per second along +Z; negative for oncoming traffic
    float draftSpeedInc = 100.0f;            // added to the target speed while changing lane
    float accelFw = 0.0f;                    // units per second squared
    float accelBw = 0.0f;                    // units per second squared; negative
    float accelChangeLaneFactorZ = 0.2f;     // factor on accelFw while changing lane
    float accelChangeLaneX = 0.0f;           // lateral acceleration farther than deltaNearLane
    float accelChangeLaneEndX = 0.0f;        // lateral acceleration nearer than that, not yet on the lane
    float deltaNearLane = 0.5f;              // units from a lane's centre within which the racer is near it
    float deltaOnLane = 0.2f;                // units from a lane's centre within which the racer is on it
    float gripLane = 16.0f;                  // lateral damping per second while driving
    float gripDeadX = 5.0f;                  // lateral damping per second while not running
    float gripDeadZ = 1.5f;                  // forward damping per second while not running
    float gripPauseX = 15.0f;                // lateral damping per second during a smooth pause
    float gripPauseZ = 4.0f;                 // forward damping per second during a smooth pause
    float rotCoef = 0.0f;                    // how strongly the racer turns toward its lateral velocity
    engine::Transform* modelRoot = nullptr;  // root of the visual model (child "Model")
    engine::GameObject* shadow = nullptr;    // the blob shadow (descendant tagged "Shadow")
    engine::BoxCollider* myCollider = nullptr;       // the racer's box
    float lastCollisionTime = 0.0f;                  // race time of the last accepted contact
    engine::GameObject* lastCollisionObj = nullptr;  // object of that contact
    float timeIgnoreCollisionRepeated = 0.1f;        // seconds within which the same object is ignored
    glm::vec3 pauseVelocity{0.0f};                   // velocities saved when pausing
    glm::vec3 pauseAngularVelocity{0.0f};
    bool smoothingPause = false;  // a smooth pause is braking the racer

    // The run's start and end, and the four steps of the force model: every racer has its own.
    virtual void StartRunningHandler(void* sender, StartRaceEventArgs& args) = 0;
    virtual void EndRunningHandler(void* sender, EventArgs& args) = 0;
    virtual void initSpeed() = 0;
    virtual void updateTargetSpeed() = 0;
    virtual void updateKinematics() = 0;
    virtual void updateForward(glm::vec3& force) = 0;

    // Asks the lane manager for the neighbour of current toward action; null if nobody answers.
    Lane* onNextLane(Lane* current, InputAction action);
    // The lane nearest to the body's X; a tie keeps the lane more to the left.
    Lane* closestLane() const;
    // Takes the order unless a change is under way and the racer is not yet near its target.
    void changeLane(Lane* lane);
    void forceChangeLane(Lane* lane) { newLane = lane; }
    bool IsChangingLane() const { return currentLane != newLane; }
    bool isChangingToLeft() const;
    bool isChangingToRight() const;
    bool isOnLane(const Lane* lane) const;
    // The first lane, left to right, that the racer is on; unchanged when it is on none.
    void updateCurrentLane();
    // Adds the lateral steering and the lateral damping to force (a velocity change).
    void updateLane(glm::vec3& force);

    // Points of the collider's world bounding box: centre plus or minus the half-size.
    glm::vec3 GetFrontPos() const;
    glm::vec3 GetBackPos() const;
    glm::vec3 GetLeftPos() const;
    glm::vec3 GetRightPos() const;
    glm::vec3 GetCenterPos() const;
    // The first object tagged "Shadow" among this racer and its descendants, inactive ones too.
    engine::GameObject* getShadow() const;

    // World X of the racer.
    float bodyX() const;

    // Shared contact rules. leftHit: the other body is to the left (n.x > 0); a straight normal
    // (|n.x| <= 0.1) counts as left in lane Left, right in lane Right, and a coin toss elsewhere.
    bool leftHitFromNormal(const glm::vec3& normal) const;
    // The box point facing a contact with this normal: the side faced along the larger axis.
    glm::vec3 contactPointFromNormal(const glm::vec3& normal) const;

    // A contact with `other` counts unless the same object was met within
    // timeIgnoreCollisionRepeated; a counted one becomes the last contact.
    bool acceptContact(engine::GameObject* other);

    // Hard pause: keep the velocities and freeze the body; resume gives them back.
    void freezeBody();
    void saveVelocities();
    void restoreBody();

    // Pause (hard: freeze at once; smooth: brake with the pause grips until slow, then freeze)
    // and Resume (unfreeze with the saved velocities), alike for every racer.
    void PauseHandler(void* sender, PauseEventArgs& args);
    void ResumeHandler(void* sender, EventArgs& args);
    // The braking velocity change of a smooth pause for the velocity v over dt.
    glm::vec3 smoothPauseForce(const glm::vec3& v, float dt) const;

    // Rotation whose +Z looks along direction, with +Y kept as near up as possible.
    static glm::quat lookRotation(const glm::vec3& direction, const glm::vec3& up = glm::vec3(0, 1, 0));

protected:
    // Brakes with the pause grips until slow (or resumed), then freezes the body.
    engine::Routine smoothPauseRoutine();
    // Finds the body, the box, the model root and the shadow of the racer's own object.
    void findParts();
    // Adds force to the velocity (velocity change) and turns the body toward (v.x * k, 0, 1).
    void applyForceAndTurn(const glm::vec3& force, float turnFactor);

    Lane* currentLane = nullptr;
    Lane* newLane = nullptr;
};

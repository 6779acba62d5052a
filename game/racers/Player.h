// The player's racer: race start and end, time-out and continue, the target speed and the forward
// and lateral forces, lane orders, pauses, and its reactions to the road: contacts and hits,
// shots, slipstream, the tutorial's scripted slipstreams and the ramp lift, jump and landing.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/RaycastHit.h"
#include "game/events/BoostEventArgs.h"
#include "game/events/CollisionEventArgs.h"
#include "game/events/LaneEventArgs.h"
#include "game/events/TutorialEventArgs.h"
#include "game/racers/Character.h"

namespace engine {
class Collider;
}  // namespace engine

class Player : public Character {
public:
    float accelTurbo = 100.0f;  // forward acceleration while a turbo runs
    const glm::vec3 fw{0.0f, 0.0f, 1.0f};
    const glm::vec3 up{0.0f, 1.0f, 0.0f};
    const glm::vec3 right{1.0f, 0.0f, 0.0f};
    const glm::vec3 zero{0.0f};

    bool ignoreSlipStream = false;                     // slipstream detection is off (tutorial)
    bool rotate = false;                               // the model is turning toward rotationTarget
    glm::quat rotationTarget{0.0f, 0.0f, 0.0f, 0.0f};  // target local rotation of the model root
    float rotationSpeed = 1.0f;                        // interpolation rate of that turn, per second
    bool lift = false;                                 // climbing a ramp or a landing bounce
    float angleRot = 0.0f;  // model pitch: Y of its look direction (0, angleRot, 1)
    float length = 0.0f;    // horizontal length of the current climb
    float height = 0.0f;    // height of the current climb
    float liftHeight = 2.0f;
    float liftLength = 6.0f;
    float liftSpeedY = 0.0f;  // units per second up during the current climb
    float liftRot = 3.75f;    // pitch rate during a ramp climb
    bool bounce = false;      // the current climb or jump is the bounce after a landing
    float bounceHeight = 0.1f;
    float bounceLength = 0.5f;
    float bounceRot = 2.0f;
    float bounceSpeed = 7.0f;                     // parabola parameter rate during the bounce
    bool jump = false;                            // in the air on the parabola
    float jumpRot = -1.0f;                        // base pitch rate in the air
    float jumpSpeed = 5.0f;                       // parabola parameter rate in a ramp jump
    glm::vec3 parabDir{0.0f};                     // displacement rate along the parabola, racer axes
    float tParab = 0.0f;                          // parabola parameter
    float v0z = 0.0f;                             // forward launch speed of the parabola (scene setting)
    float v0y = 30.0f;                            // upward launch speed of the parabola
    float jumpParabAngle = 0.62831855f;           // radians
    float bounceParabAngle = 0.34906587f;         // radians
    float g = 9.8f;                               // gravity of the parabola
    bool hitOn = false;                           // a head-on hit's slowdown is in force
    float hitTime = 0.0f;                         // race time of the last head-on hit
    float hitRampTime = 0.0f;                     // race time of the last ramp contact
    engine::Collider* lastHitCollider = nullptr;  // opponent last counted as a slipstream
    float lastHitTime = 0.0f;                     // race time it was counted
    int opponentLayer = -1;                       // layer numbers; -1 when the scene has no such layer
    int rampLayer = -1;

    void awake() override;
    void fixedUpdate() override;
    void lateUpdate() override;
    void onCollisionEnter(const engine::Collision& collision) override;

    void StartRunningHandler(void* sender, StartRaceEventArgs& args) override;
    void EndRunningHandler(void* sender, EventArgs& args) override;
    void initSpeed() override;
    void updateTargetSpeed() override;
    void updateKinematics() override;
    void updateForward(glm::vec3& force) override;
    void updateAcceleration();

    void RaceTimeOutHandler(void* sender, EventArgs& args);
    void AbortRaceTimeOutHandler(void* sender, EventArgs& args);
    void SaveMeHandler(void* sender, EventArgs& args);
    void ChangeLaneHandler(void* sender, PlayerChangeLaneEventArgs& args);
    void StartTutorialStepHandler(void* sender, StartTutorialStepEventArgs& args);
    void StartTutorialHandler(void* sender, EventArgs& args);
    void EndTutorialHandler(void* sender, EventArgs& args);
    void ShotHitPlayerHandler(void* sender, ShotHitPlayerEventArgs& args);
    void JumpRampHandler(void* sender, EventArgs& args);

    // The common entry of contacts and shots.
    void hit(bool frontHit, bool leftHit, const glm::vec3& contactPoint, engine::Transform* myTransform,
             float magnitudeX, float magnitudeZ);
    bool slipStreamDetected();
    void startLift(bool isBounce);
    void startJump();
    void endJump(bool forceEnd);
    void updateRampRotation(float rate);
    void rotateToTarget(float speed, const glm::quat& target);

private:
    void resetRaceState();
    void updateLift();
    void updateJump();
    void updateRotation();
    void checkHitEnded();
    void setShadowActive(bool active);
    bool raycastAhead(float distance, engine::RaycastHit& hit) const;
    engine::Routine hitChangeLane(Lane* lane);
};

// The race camera: keeps the main camera behind and above the racing Player, drawn toward the road's centre
// line, zooms out while turbo or combos run, widens faster after a ramp jump, shakes on hits and turbo.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "game/events/EventArgs.h"
#include "game/events/RaceFlowEventArgs.h"

// Distances and heights are world units, fields of view and pitches degrees; every inc and dec
// value is an amount per physics step. Fields marked "scene" have no sensible value of their own:
// the scene (data/camera.json) or the remote camera sheet sets them.
class CameraFollow : public engine::Behaviour {
public:
    void onEnable() override;
    void start() override;
    void fixedUpdate() override;
    void onDisable() override;

    void startRaceHandler(void* sender, StartRaceEventArgs& args);
    void cameraShakeHandler(void* sender, EventArgs& args);
    void enableTurboHandler(void* sender, EventArgs& args);
    void jumpRampHandler(void* sender, EventArgs& args);

    // Starts a sideways swing of half-width `maxDisplacement`, `speed` units per step, for
    // `duration` seconds (0: for as long as the turbo runs).
    void playShake(float maxDisplacement, float speed, float duration);
    // The sideways step of the swing this physics step; flips direction at the bounds.
    float shakeX();
    bool isShaking() const;
    // Turbo (not in its last seconds) or a running combo: the camera widens.
    static bool isSpeedingUp();

    // The race start has placed the camera; the per-step follow runs from then on.
    bool isFollowing() const { return following; }

    // Distances behind the racer.
    float distToPlayerIni = 0.0f;      // scene: at race start
    float distToPlayerDefault = 0.0f;  // scene: at rest
    float distToPlayerSpeedUp = 0.0f;  // scene: at full speed-up
    float distToPlayer = 0.0f;         // current
    // Heights above the road.
    float heightToPlayerDefault = 0.0f;      // scene
    float heightToPlayerSpeedUpLand = 0.0f;  // scene
    float heightToPlayerSpeedUpAir = 0.0f;   // scene
    float heightToPlayerSpeedUp = 0.0f;      // the one of this build's environment, chosen at start
    float heightToPlayer = 0.0f;             // current
    // Fields of view.
    float fovDefault = 0.0f;      // scene
    float fovSpeedUpLand = 0.0f;  // scene
    float fovSpeedUpAir = 0.0f;   // scene
    float fovSpeedUp = 0.0f;      // chosen at start
    float fov = 0.0f;             // current
    // Downward pitch (rotation about X).
    float rotationDefault = 0.0f;  // scene
    float rotationSpeedUp = 0.0f;  // scene
    float rotation = 0.0f;         // current

    float incDistToPlayer = 0.05f;
    float incDistToPlayerRamp = 0.5f;
    float decDistToPlayer = 0.01f;
    float decDistToPlayerAfterHit = 0.05f;
    float incHeightToPlayer = 0.05f;
    float incHeightToPlayerRamp = 0.2f;
    float decHeightToPlayer = 0.01f;
    float decHeightToPlayerAfterHit = 0.05f;
    float incFov = 0.05f;
    float decFov = 0.01f;
    float decFovAfterHit = 0.05f;
    float incRotation = 0.05f;
    float decRotation = 0.01f;
    float decRotationAfterHitLand = 1.0f;
    float decRotationAfterHitAir = 0.8f;
    float decRotationAfterHit = 0.0f;  // chosen at start

    bool zoomAfterHit = false;   // calming down quickly after a hit
    bool iniRace = false;        // the follow speed is still ramping up after the race start
    float speedDeltaPos = 0.0f;  // position interpolation factor per second
    engine::Transform* myTran = nullptr;

    bool jumpRamp = false;          // a ramp jump is in its widening period
    float jumpRampT = 0.0f;         // race time of the ramp jump
    float jumpRampDuration = 2.0f;  // seconds
    glm::vec3 playerPos{0.0f};      // the racer's position on the road plane (Y = 0)
    // How much of the racer's sideways offset and of its height above the road the camera takes
    // on (0: the centre line and the road height alone). Seen from the centre line, a racer in an
    // outer lane is looked at 30 degrees from the side and seems turned toward the kerb, and in
    // portrait it leaves the picture; a jump climbs out of the top of the frame.
    float followSideShare = 0.0f;
    float followHeightShare = 0.0f;
    float sideGoal = 0.0f;  // the sideways goal of the last step, before any shake
    glm::vec3 fw{0.0f, 0.0f, 1.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};

    // Shakes: half-width (units), step (units per physics step), length (seconds).
    float shakeHitMaxDisplacement = 0.0f;    // scene
    float shakeHitSpeed = 0.0f;              // scene
    float shakeHitDuration = 0.0f;           // scene
    float shakeTurboMaxDisplacement = 0.0f;  // scene
    float shakeTurboSpeed = 0.0f;            // scene
    float shakeMaxDisplacement = 0.0f;       // the shake in effect
    float shakeSpeed = 0.0f;
    float shakeDuration = 0.0f;
    float shakeTime = 0.0f;  // game time the shake began
    // The punch of a head-on hit: the camera lurches toward the racer and widens for a moment,
    // easing back over punchDuration seconds of game time. Not during a turbo, which shakes.
    float punchDistance = 0.8f;  // world units toward the racer at the blow
    float punchFov = 4.0f;       // degrees wider at the blow
    float punchDuration = 0.25f;
    float punchTime = -1000.0f;  // game time of the last punch
    // 1 at the blow, easing to 0 at the punch's end.
    float punchStrength() const;
    float shakeDir = 0.0f;  // +1 or -1
    glm::vec3 shakeInitPosition{0.0f};

    // An upright screen: the camera stands closer, climbs and looks further down, so the racer sits
    // low in the tall picture with the road ahead above it rather than sky and empty road below.
    // Blended in from the camera's narrowest aspect (none) to uprightAspect and narrower (all).
    float uprightAspect = 0.5625f;    // width / height where the upright framing is whole
    float uprightDistanceAdd = 0.0f;  // world units added to the distance behind the racer
    float uprightHeightAdd = 0.0f;    // world units added to the height above the road
    float uprightRotationAdd = 0.0f;  // degrees added to the downward pitch
    // Share of the racer's sideways offset the camera takes on at the upright framing: less than on a
    // wide screen, so a racer in an outer lane still sees the lane farthest from it.
    float uprightSideShare = 0.0f;
    // 0 on a wide screen .. 1 at uprightAspect or narrower, for the screen of this frame.
    float uprightShare() const;
    // followSideShare on a wide screen, blended toward uprightSideShare as the screen turns upright.
    float sideShare() const;

    // Far clipping plane the race start sets: how much road ahead is drawn.
    float farClipPlaneRace = 200.0f;

    engine::Camera* cam = nullptr;  // the camera on this object; its field of view and far plane are set here

private:
    engine::Routine raceStartRoutine();
    void resetForRace();
    void updateZoom();
    void updatePose(float dt);

    engine::RoutineHandle raceStart;
    bool following = false;
};

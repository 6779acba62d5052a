// The race camera's start, zoom, follow and shake rules, run once per physics step.
#include "game/camera/CameraFollow.h"

#include "engine/app/Screen.h"

#include <algorithm>
#include <glm/common.hpp>

#include "game/core/CoreConfig.h"
#include "game/core/GameplayData.h"
#include "game/events/EventManager.h"
#include "game/racers/Player.h"

void CameraFollow::onEnable() {
    myTran = &transform();
    cam = getComponent<engine::Camera>();
    // Without a camera the zoom values are still computed but not applied to a lens, and
    // uprightShare answers 0, which turns the narrow-screen adjustments off.
    if (cam == nullptr) {
        engine::log().warn(
            "CameraFollow on \"{}\": no Camera on the object; only its transform follows the racer", name());
    }
    // Each subscription here needs its match in onDisable, or an event would still reach a
    // disabled camera.
    EventManager::StartRace.subscribe(this, &CameraFollow::startRaceHandler);
    EventManager::CameraShake.subscribe(this, &CameraFollow::cameraShakeHandler);
    EventManager::EnableTurbo.subscribe(this, &CameraFollow::enableTurboHandler);
    EventManager::JumpRamp.subscribe(this, &CameraFollow::jumpRampHandler);
}

void CameraFollow::onDisable() {
    EventManager::StartRace.unsubscribe(this, &CameraFollow::startRaceHandler);
    EventManager::CameraShake.unsubscribe(this, &CameraFollow::cameraShakeHandler);
    EventManager::EnableTurbo.unsubscribe(this, &CameraFollow::enableTurboHandler);
    EventManager::JumpRamp.unsubscribe(this, &CameraFollow::jumpRampHandler);
    // A race start still pending would place a camera that is no longer in charge.
    if (raceStart) stopRoutine(raceStart);
    raceStart = {};
}

// Runs after onEnable and chooses just the values that differ between air and land; a later change
// of gameEnvironment has no effect on this camera.
void CameraFollow::start() {
    // The build's environment picks the speed-up values once; land is the default build.
    const CoreConfig* config = CoreConfig::Instance();
    const bool air = config != nullptr && config->gameEnvironment == GameEnvironment::Air;
    heightToPlayerSpeedUp = air ? heightToPlayerSpeedUpAir : heightToPlayerSpeedUpLand;
    fovSpeedUp = air ? fovSpeedUpAir : fovSpeedUpLand;
    decRotationAfterHit = air ? decRotationAfterHitAir : decRotationAfterHitLand;
}

// ---- Events --------------------------------------------------------------------------------

void CameraFollow::startRaceHandler(void* /*sender*/, StartRaceEventArgs& /*args*/) {
    // A second race start within the waiting frame replaces the first, so the camera is reset
    // once.
    if (raceStart) stopRoutine(raceStart);
    following = false;  // until the racer has been placed, one frame from now
    raceStart = startRoutine(raceStartRoutine());
}

void CameraFollow::cameraShakeHandler(void* /*sender*/, EventArgs& /*args*/) {
    // Set even during a turbo, but updateZoom clears it on its next step while the racer is
    // speeding up. It therefore quickens the zoom back only after a hit outside a speed-up.
    zoomAfterHit = true;
    // During a turbo the turbo's own shake goes on.
    if (GameplayData::IsTurboEnabled) return;
    playShake(shakeHitMaxDisplacement, shakeHitSpeed, shakeHitDuration);
    punchTime = engine::Time::time();
}

void CameraFollow::enableTurboHandler(void* /*sender*/, EventArgs& /*args*/) {
    // The duration is 0 because isShaking stays true for as long as the turbo is enabled; the
    // shake ends with it.
    playShake(shakeTurboMaxDisplacement, shakeTurboSpeed, 0.0f);
}

void CameraFollow::jumpRampHandler(void* /*sender*/, EventArgs& /*args*/) {
    jumpRamp = true;
    // Race time, not engine time, because fixedUpdate measures the ramp's window against the same
    // clock.
    jumpRampT = GameplayData::RaceTime;
}

// ---- Race start ----------------------------------------------------------------------------

engine::Routine CameraFollow::raceStartRoutine() {
    // The racer registry shows and places the racer in the same raise; read it a frame later.
    co_await engine::NextFrame{};
    // Cleared first, so that a later onDisable or race start does not try to stop a routine that
    // has already run.
    raceStart = {};
    resetForRace();
}

void CameraFollow::resetForRace() {
    speedDeltaPos = 0.0f;
    zoomAfterHit = false;
    iniRace = true;
    distToPlayer = distToPlayerIni;
    heightToPlayer = heightToPlayerDefault;
    fov = fovDefault;
    rotation = rotationDefault;
    if (cam != nullptr) cam->farClipPlane = farClipPlaneRace;
    jumpRampT = 0.0f;
    jumpRamp = false;

    sideGoal = 0.0f;
    if (const Player* racer = GameplayData::Player) {
        const glm::vec3 at = racer->transform().position();
        playerPos = {at.x, 0.0f, at.z};
        const float upright = uprightShare();
        // Distance and height use the same terms as updatePose, without its punch and racer
        // height, so the camera starts close to the goal it will follow.
        myTran->setPosition(playerPos - fw * (distToPlayerIni + upright * uprightDistanceAdd) +
                            up * (heightToPlayer + upright * uprightHeightAdd));
        // Makes the first sideShift in updatePose cover just the movement since this placement. At
        // a share of 0.5, a racer placed at x 2 gives a goal of 1; moving to 2.4 then shifts it by
        // 0.2.
        sideGoal = at.x * sideShare();
    }
    myTran->setEulerAngles({rotationDefault + uprightShare() * uprightRotationAdd, 0.0f, 0.0f});
    if (cam != nullptr) cam->fieldOfView = fovDefault;
    following = true;
}

// ---- Every physics step --------------------------------------------------------------------

bool CameraFollow::isSpeedingUp() {
    // A running combo counts on its own, even while a turbo is ending.
    return (GameplayData::IsTurboEnabled && !GameplayData::IsTurboEnding) || GameplayData::ComboAmount > 0;
}

void CameraFollow::fixedUpdate() {
    if (!following || !GameplayData::Playing() || GameplayData::Pause()) return;
    if (GameplayData::Player == nullptr) return;

    // The zoom is updated before the pose, because updatePose reads the distance, height, field of
    // view and rotation set in this step.
    if (jumpRamp && GameplayData::RaceTime - jumpRampT > jumpRampDuration) jumpRamp = false;
    updateZoom();
    updatePose(engine::Time::deltaTime());

    if (iniRace) {
        // The follow speed grows from 0 to about 100 over some 500 steps, so the camera eases into
        // the race. It grows after the pose is set, so the first step does not move the camera. At
        // a step of 0.02 s, updatePose reaches full follow at a speed of 50, after about 250
        // steps.
        if (speedDeltaPos < 100.0f) {
            speedDeltaPos += 0.2f;
        } else {
            iniRace = false;
        }
    }
}

// Each value moves by a fixed amount per physics step, not scaled by time, so the zoom's pace
// depends on the step rate. Speeding up raises the values to their caps; otherwise they sink back
// to the defaults.
void CameraFollow::updateZoom() {
    if (isSpeedingUp()) {
        zoomAfterHit = false;
        distToPlayer =
            std::min(distToPlayer + (jumpRamp ? incDistToPlayerRamp : incDistToPlayer), distToPlayerSpeedUp);
        heightToPlayer = std::min(heightToPlayer + (jumpRamp ? incHeightToPlayerRamp : incHeightToPlayer),
                                  heightToPlayerSpeedUp);
        fov = std::min(fov + incFov, fovSpeedUp);
        rotation = std::min(rotation + incRotation, rotationSpeedUp);
        return;
    }
    distToPlayer = std::max(distToPlayer - (zoomAfterHit ? decDistToPlayerAfterHit : decDistToPlayer),
                            distToPlayerDefault);
    heightToPlayer = std::max(heightToPlayer - (zoomAfterHit ? decHeightToPlayerAfterHit : decHeightToPlayer),
                              heightToPlayerDefault);
    fov = std::max(fov - (zoomAfterHit ? decFovAfterHit : decFov), fovDefault);
    rotation = std::max(rotation - (zoomAfterHit ? decRotationAfterHit : decRotation), rotationDefault);
    // Exact comparison of floats works here because std::max returns the default itself once a
    // value would pass it. The faster rates last until all four have arrived.
    if (distToPlayer == distToPlayerDefault && heightToPlayer == heightToPlayerDefault && fov == fovDefault &&
        rotation == rotationDefault) {
        zoomAfterHit = false;
    }
}

void CameraFollow::updatePose(float dt) {
    const glm::vec3 racer = GameplayData::Player->transform().position();
    playerPos = {racer.x, 0.0f, racer.z};
    const glm::vec3 current = myTran->position();
    const float punch = punchStrength();
    const float upright = uprightShare();
    // The punch shortens the distance behind the racer, so a hit brings the camera closer for a
    // moment. A racer above the ground raises the camera by its share, but one below zero does not
    // lower it.
    glm::vec3 goal =
        playerPos - fw * (distToPlayer + upright * uprightDistanceAdd - punchDistance * punch) +
        up * (heightToPlayer + upright * uprightHeightAdd + std::max(racer.y, 0.0f) * followHeightShare);
    // Sideways the camera keeps to its share of the racer's lane (the centre line at share 0); a
    // shake swings about that goal and moves along with it.
    const float sideShift = racer.x * sideShare() - sideGoal;
    sideGoal += sideShift;
    if (isShaking()) {
        // The swing's centre moves with the racer's lane, so changing lanes during a shake does
        // not use up its displacement limits.
        shakeInitPosition.x += sideShift;
        // Relative to the current position, as shakeX gives a step and not a place. Once the shake
        // ends, the goal is sideGoal again and pulls the camera back.
        goal.x = current.x + sideShift + shakeX();
    } else {
        goal.x = sideGoal;
    }
    const float follow = std::clamp(speedDeltaPos * dt, 0.0f, 1.0f);
    myTran->setPosition(glm::mix(current, goal, follow));

    const glm::quat pitch = engine::quatFromEuler({rotation + upright * uprightRotationAdd, 0.0f, 0.0f});
    // At steps of 0.01 s or longer the share is 1 and the pitch is taken at once; shorter steps
    // blend towards it.
    myTran->setRotation(glm::slerp(myTran->rotation(), pitch, std::clamp(dt * 100.0f, 0.0f, 1.0f)));
    if (cam != nullptr) cam->fieldOfView = fov + punchFov * punch;
}

// How upright the screen is: 0 at the camera's narrowestAspect or wider, 1 at uprightAspect or
// narrower, linear between. If those were 1.6 and 0.6, an aspect of 1.1 would give 0.5.
float CameraFollow::uprightShare() const {
    const int w = engine::Screen::width(), h = engine::Screen::height();
    if (cam == nullptr || w <= 0 || h <= 0) return 0.0f;
    const float wide = cam->narrowestAspect;
    const float aspect = static_cast<float>(w) / static_cast<float>(h);
    // The first test also keeps the divisor below positive.
    if (wide <= uprightAspect || aspect >= wide) return 0.0f;
    return std::clamp((wide - aspect) / (wide - uprightAspect), 0.0f, 1.0f);
}

// Falls from 1 at the hit to 0 at punchDuration along a square curve, so halfway through it is
// 0.25. A duration of zero or less turns the punch off and avoids the division.
float CameraFollow::punchStrength() const {
    if (punchDuration <= 0.0f) return 0.0f;
    const float along = (engine::Time::time() - punchTime) / punchDuration;
    if (along < 0.0f || along >= 1.0f) return 0.0f;
    return (1.0f - along) * (1.0f - along);
}

// ---- Shake ---------------------------------------------------------------------------------

void CameraFollow::playShake(float maxDisplacement, float speed, float duration) {
    shakeDir = 1.0f;
    shakeInitPosition = myTran != nullptr ? myTran->position() : transform().position();
    shakeTime = engine::Time::time();
    shakeMaxDisplacement = maxDisplacement;
    shakeSpeed = speed;
    shakeDuration = duration;
}

bool CameraFollow::isShaking() const {
    return engine::Time::time() < shakeTime + shakeDuration || GameplayData::IsTurboEnabled;
}

// Returns the next sideways step and turns round once the camera has reached a limit. With a limit
// of 0.25, a speed of 0.125 and full follow, x goes 0, 0.125, 0.25 and back to 0.125. A step that
// does not divide the limit evenly can overshoot it.
float CameraFollow::shakeX() {
    const float x = myTran->position().x;
    if (shakeDir > 0.0f && x >= shakeInitPosition.x + shakeMaxDisplacement) {
        shakeDir = -1.0f;
    } else if (shakeDir < 0.0f && x <= shakeInitPosition.x - shakeMaxDisplacement) {
        shakeDir = 1.0f;
    }
    return shakeSpeed * shakeDir;
}

// Blends from followSideShare on a wide screen to uprightSideShare on an upright one: shares of
// 0.2 and 0.6 at half upright give 0.4.
float CameraFollow::sideShare() const {
    const float upright = uprightShare();
    return followSideShare + upright * (uprightSideShare - followSideShare);
}

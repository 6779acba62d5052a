/*
 * Runs the selection screen's camera as a small state machine that events switch and update()
 * eases along. Focus events choose the racer model in target, and update() moves the camera each
 * frame toward a hover point offset from that model, with a slow zoom swing along the view
 * direction. begin() restarts the approach at start-up and after a race. start() must have run
 * first, because it caches the transform and camera and picks the offsets that the later steps
 * read.
 */
#include "game/camera/CameraSelection.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>

#include "engine/render/Camera.h"
#include "game/core/CoreConfig.h"
#include "game/core/GameplayData.h"
#include "game/events/EventManager.h"

void CameraSelection::onEnable() {
    EventManager::LoadingEnded.subscribe(this, &CameraSelection::loadingEndedHandler);
    EventManager::FocusPlayer.subscribe(this, &CameraSelection::focusPlayerHandler);
    EventManager::SelectToPlay.subscribe(this, &CameraSelection::selectToPlayHandler);
    EventManager::StartRace.subscribe(this, &CameraSelection::startRaceHandler);
    EventManager::EndRace.subscribe(this, &CameraSelection::endRaceHandler);
}

void CameraSelection::onDisable() {
    EventManager::LoadingEnded.unsubscribe(this, &CameraSelection::loadingEndedHandler);
    EventManager::FocusPlayer.unsubscribe(this, &CameraSelection::focusPlayerHandler);
    EventManager::SelectToPlay.unsubscribe(this, &CameraSelection::selectToPlayHandler);
    EventManager::StartRace.unsubscribe(this, &CameraSelection::startRaceHandler);
    EventManager::EndRace.unsubscribe(this, &CameraSelection::endRaceHandler);
}

void CameraSelection::start() {
    myTran = &transform();
    myCam = gameObject().getComponent<engine::Camera>();
    const CoreConfig* config = CoreConfig::Instance();
    // Without a configuration the Land offsets apply.
    const GameEnvironment environment = config ? config->gameEnvironment : GameEnvironment::Land;
    if (environment == GameEnvironment::Land) {
        iniPosFromPlayer = iniPosFromPlayerLand;
        posFromPlayer = posFromPlayerLand;
        rotation = rotationLand;
    } else if (environment == GameEnvironment::Air) {
        iniPosFromPlayer = iniPosFromPlayerAir;
        posFromPlayer = posFromPlayerAir;
        rotation = rotationAir;
    }
    // Comes last because begin() uses the cached transform and camera, and the routine it starts
    // reads iniPosFromPlayer.
    begin();
}

void CameraSelection::begin() {
    camState = CamState::Beginning;
    startRoutine(placeAtStart());
    if (myTran) myTran->setEulerAngles(iniRotation);
    if (myCam) myCam->farClipPlane = 300.0f;
}

engine::Routine CameraSelection::placeAtStart() {
    // Waits a frame because target is set by the focus event; with no target the camera keeps its
    // position.
    co_await engine::NextFrame{};
    // By now the selection screen has announced its focus.
    if (target && myTran) myTran->setPosition(target->position() + iniPosFromPlayer);
}

void CameraSelection::startSelecting() {
    closer = true;
    distZoom = 0.0f;
    camState = CamState::Selecting;
}

void CameraSelection::loadingEndedHandler(void*, EventArgs&) {
    loadingEnded = true;
}

void CameraSelection::focusPlayerHandler(void*, FocusPlayerEventArgs& args) {
    // Runs before the index check, so even a focus event with an unusable index switches to
    // Selecting and restarts the zoom swing at zero. A repeated focus while Selecting leaves the
    // swing undisturbed.
    if (camState != CamState::Selecting) startSelecting();
    const CoreConfig* config = CoreConfig::Instance();
    const int i = args.FocusedPlayer();
    if (!config || i < 0 || i >= static_cast<int>(config->players.size())) return;
    if (engine::GameObject* model = config->players[static_cast<size_t>(i)].playerSelection)
        target = &model->transform();
}

void CameraSelection::selectToPlayHandler(void*, SelectToPlayEventArgs&) {
    camState = CamState::Ending;
}

void CameraSelection::startRaceHandler(void*, StartRaceEventArgs&) {
    camState = CamState::Inactive;
}

void CameraSelection::endRaceHandler(void*, EventArgs&) {
    begin();
}

void CameraSelection::update() {
    if (!loadingEnded || !GameplayData::Offgame() || !target || !myTran) return;
    const glm::vec3 hover = target->position() + posFromPlayer;
    switch (camState) {
        case CamState::Beginning:
            if (glm::distance(myTran->position(), hover) < 1.0f) startSelecting();
            break;
        case CamState::Selecting:
            if (closer) {
                // The swing advances by frames, not seconds: with the defaults, 1.0 / 0.003 takes
                // about 334 frames from the middle to one end.
                distZoom += zoomInc;
                if (distZoom >= maxDistZoom) closer = false;
            } else {
                distZoom -= zoomInc;
                if (distZoom <= -maxDistZoom) closer = true;
            }
            break;
        case CamState::Inactive:
        // Neither state stops the motion below; distZoom just stays frozen, so in Ending the
        // camera keeps chasing the moving target. Standing still in a race comes from the
        // Offgame() test above.
        case CamState::Ending:
            break;
    }
    // The approach runs at rate 1, then gains 0.1 per frame up to 5, so leaving Beginning causes
    // no jolt.
    speed = camState == CamState::Beginning ? 1.0f : std::min(speed + 0.1f, 5.0f);
    const float dt = engine::Time::deltaTime();
    // At rate 5 and a 0.02 s frame, t is 0.1, a tenth of the remaining way. The clamp keeps a long
    // frame from overshooting the goal.
    const float t = std::clamp(speed * dt, 0.0f, 1.0f);
    const glm::vec3 goal = hover + myTran->forward() * distZoom;
    myTran->setPosition(glm::mix(myTran->position(), goal, t));
    myTran->setRotation(glm::slerp(myTran->rotation(), engine::quatFromEuler(rotation), t));
}

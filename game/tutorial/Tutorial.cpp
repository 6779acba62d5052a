/*
 * Runs the guided race as a state machine of step and input state. startTutorialHandler enters the
 * first step; update then casts a ray ahead of the player until an opponent is near, sets the
 * waiting state and pauses. A matching key in playerInputKeyHandler resumes the race, and advance
 * enters the next step at the end of that frame. The turbo step uses neither ray nor key: update
 * times it, and advance then ends the tutorial. Until start has looked up the opponent layer, no
 * opponent is found.
 */
#include "game/tutorial/Tutorial.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/GameplayData.h"
#include "game/events/EventManager.h"
#include "game/persistence/Database.h"
#include "game/platform/Bridge.h"
#include "game/racers/Player.h"

using Quindar::Bridge;

// Turbo and None take the default: update handles the turbo step before it gets here and skips
// None.
TutorialState Tutorial::awaitedState(TutorialStep s) {
    switch (s) {
        case TutorialStep::Left:
            return TutorialState::WaitInputLeft;
        case TutorialStep::Right:
            return TutorialState::WaitInputRight;
        case TutorialStep::SlipStream1:
        case TutorialStep::SlipStream2:
            return TutorialState::WaitInputLeftOrRight;
        default:
            return TutorialState::None;
    }
}

// Picks each distance once from its three settings, so a later change of direction is not
// followed. With the defaults, a slow racer's far stop is 27 forward, 37 backward and 32 static.
void Tutorial::start() {
    distFarStop_PlayerSlow =
        byDirection(GameplayData::GameDirection, distFarStop_PlayerSlow_GameDirectionFW,
                    distFarStop_PlayerSlow_GameDirectionBW, distFarStop_PlayerSlow_GameDirectionST);
    distFarStop_PlayerFast =
        byDirection(GameplayData::GameDirection, distFarStop_PlayerFast_GameDirectionFW,
                    distFarStop_PlayerFast_GameDirectionBW, distFarStop_PlayerFast_GameDirectionST);
    distNearStop_PlayerSlow =
        byDirection(GameplayData::GameDirection, distNearStop_PlayerSlow_GameDirectionFW,
                    distNearStop_PlayerSlow_GameDirectionBW, distNearStop_PlayerSlow_GameDirectionST);
    distNearStop_PlayerFast =
        byDirection(GameplayData::GameDirection, distNearStop_PlayerFast_GameDirectionFW,
                    distNearStop_PlayerFast_GameDirectionBW, distNearStop_PlayerFast_GameDirectionST);
    // Without a physics system the layer stays -1, which reachedOpponent takes as nothing to find.
    if (auto* physics = scene().system<engine::PhysicsWorld>())
        opponentLayer = physics->layerFromName("Opponent");
}

void Tutorial::onEnable() {
    EventManager::StartTutorial.subscribe(this, &Tutorial::startTutorialHandler);
    EventManager::PlayerInputKey.subscribe(this, &Tutorial::playerInputKeyHandler);
}

void Tutorial::onDisable() {
    EventManager::StartTutorial.unsubscribe(this, &Tutorial::startTutorialHandler);
    EventManager::PlayerInputKey.unsubscribe(this, &Tutorial::playerInputKeyHandler);
}

void Tutorial::startTutorialHandler(void*, EventArgs&) {
    GameplayData::TutorialActive = true;
    lastOpponentID = 0;
    countDown = false;
    // Kept for placing the start of the ray; null without a player or collider, and the ray then
    // gets no forward offset.
    playerCol = GameplayData::Player ? GameplayData::Player->getComponent<engine::BoxCollider>() : nullptr;
    setStepLeft();
}

// Each step starts in BlockInput, the state update needs before it looks for an opponent or the
// turbo. The own fields are set before the two events go out, the copy in GameplayData after them.
void Tutorial::enterStep(TutorialStep next, const char* action, const char* label) {
    Bridge::logEventGoogleAnalytics("Tutorial", action, label);
    step = next;
    state = TutorialState::BlockInput;
    EventManager::OnStartTutorialStep(step);
    EventManager::OnStartTutorialState(state);
    GameplayData::TutorialStep = step;
}

void Tutorial::setStepLeft() {
    enterStep(TutorialStep::Left, "Step1", "Start_ftue");
}
void Tutorial::setStepRight() {
    enterStep(TutorialStep::Right, "Step2", "_");
}
void Tutorial::setStepSlipStream1() {
    enterStep(TutorialStep::SlipStream1, "Step3", "_");
}
void Tutorial::setStepSlipStream2() {
    enterStep(TutorialStep::SlipStream2, "Step4", "_");
}
void Tutorial::setStepTurbo() {
    enterStep(TutorialStep::Turbo, "Step5", "_");
}

void Tutorial::setState(TutorialState next) {
    state = next;
    EventManager::OnStartTutorialState(state);
}

void Tutorial::update() {
    if (GameplayData::GameplayState != RaceState::Racing || !GameplayData::TutorialActive) return;
    if (step == TutorialStep::Turbo) {
        const float now = engine::Time::time();
        if (state == TutorialState::BlockInput && GameplayData::IsTurboEnabled) {
            setState(TutorialState::FreeInput);
            startEndingT = now;
        } else if (state == TutorialState::FreeInput) {
            // With 5 s and 2 s, the count-down is announced once more than 3 s have passed and the
            // step ends after 5 s. The countDown flag keeps the announcement to one.
            if (now - startEndingT > endingDuration) {
                advance();
            } else if (now - startEndingT > endingDuration - endingCountDownDuration && !countDown) {
                EventManager::OnTutorialCowntDown(endingCountDownDuration);
                countDown = true;
            }
        }
        return;
    }
    if (step != TutorialStep::None && state == TutorialState::BlockInput && reachedOpponent()) {
        // Leaving BlockInput also stops the ray from being cast again while the key is awaited.
        setState(awaitedState(step));
        EventManager::OnPause(true);
    }
}

// Counts a hit only if its collider differs from the last one counted, so the opponent that
// stopped the race in one step cannot stop it again in the next.
bool Tutorial::reachedOpponent() {
    const ::Player* player = GameplayData::Player;
    const auto* physics = scene().system<engine::PhysicsWorld>();
    // The layer is a shift count below, so a negative one must not get past here.
    if (!player || !physics || opponentLayer < 0) return false;
    const bool slow = GameplayData::PlayerInd == 0 || GameplayData::PlayerInd == 1;
    const bool far = step == TutorialStep::Left || step == TutorialStep::Right;
    // With the forward defaults, racer 1 uses 27 in the Left step and racer 2 uses 22 in
    // SlipStream1.
    const float distance = far ? (slow ? distFarStop_PlayerSlow : distFarStop_PlayerFast)
                               : (slow ? distNearStop_PlayerSlow : distNearStop_PlayerFast);
    // Moves the ray's start ahead of the player: a collider centred at z 0 and 4 long gives 8, and
    // the stop distance counts from there.
    const float reach = playerCol ? playerCol->center().z + 2.0f * playerCol->size().z : 0.0f;
    const glm::vec3 origin = player->transform().position() + fw * reach + glm::vec3(0.0f, 0.5f, 0.0f);
    engine::RaycastHit hit;
    if (!physics->raycast(origin, fw, distance, 1u << opponentLayer, hit) || !hit.collider) return false;
    const int id = hit.collider->instanceId();
    if (id == lastOpponentID) return false;
    lastOpponentID = id;
    return true;
}

void Tutorial::playerInputKeyHandler(void*, PlayerInputKeyEventArgs& args) {
    const InputAction a = args.InputAction();
    // Any other key changes nothing: Right during WaitInputLeft leaves the race paused.
    const bool taught =
        (state == TutorialState::WaitInputLeft && a == InputAction::Left) ||
        (state == TutorialState::WaitInputRight && a == InputAction::Right) ||
        (state == TutorialState::WaitInputLeftOrRight && (a == InputAction::Left || a == InputAction::Right));
    if (!taught) return;
    // Taken once: a second press in the same frame must not skip a step.
    state = TutorialState::BlockInput;
    EventManager::OnResume();
    // The step changes only at the end of the frame, so other code handling this press still sees
    // the old one.
    startRoutine(advanceAtEndOfFrame());
}

engine::Routine Tutorial::advanceAtEndOfFrame() {
    co_await engine::WaitForEndOfFrame{};
    advance();
}

void Tutorial::advance() {
    switch (step) {
        case TutorialStep::Left:
            setStepRight();
            break;
        case TutorialStep::Right:
            setStepSlipStream1();
            break;
        case TutorialStep::SlipStream1:
            setStepSlipStream2();
            break;
        case TutorialStep::SlipStream2:
            setStepTurbo();
            break;
        case TutorialStep::Turbo:
            endTutorial();
            break;
        case TutorialStep::None:
            break;
    }
}

void Tutorial::endTutorial() {
    GameplayData::TutorialActive = false;
    GameplayData::TutorialStep = TutorialStep::None;
    // The flag must be set before the save, or the disk copy would lack it.
    Database::SaveTutorialDone(true);
    Database::SaveToDisk();
    step = TutorialStep::None;
    state = TutorialState::None;
    // Raised last, when step, state and the shared flags already say the tutorial is over.
    EventManager::OnEndTutorial();
}

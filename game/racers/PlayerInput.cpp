// The touch rules of the race: a tap asks for one lane step, a held or dragged finger asks again
// every frame; the middle column of pixels belongs to the left half.
#include "game/racers/PlayerInput.h"

#include "engine/input/Input.h"
#include "game/core/GameplayData.h"
#include "game/events/EventManager.h"

void PlayerInput::onEnable() {
    EventManager::StartTutorialState.subscribe(this, &PlayerInput::startTutorialStateHandler);
}

void PlayerInput::onDisable() {
    EventManager::StartTutorialState.unsubscribe(this, &PlayerInput::startTutorialStateHandler);
}

void PlayerInput::update() {
    // Outside a running race decide() is not reached, so inputLeft and inputRight keep their last
    // values.
    if (!GameplayData::Playing() || GameplayData::Pause()) return;
    decide();
    if (inputLeft)
        EventManager::OnPlayerInputKey(InputAction::Left);
    else if (inputRight)
        EventManager::OnPlayerInputKey(InputAction::Right);
}

void PlayerInput::decide() {
    inputLeft = inputRight = false;
    if (engine::Input::touchCount() == 0) return;
    // Only the first touch is read; further fingers have no effect.
    const engine::Touch& touch = engine::Input::getTouch(0);
    const float now = engine::Time::time();
    if (touch.phase == engine::TouchPhase::Began) inputBeganT = now;
    // A resting finger counts only once it has been down longer than deltaSensitive. With 0.2, a
    // touch begun at 10.0 asks at once, then stays silent while still until the time passes 10.2.
    // Lifting the finger asks for nothing.
    const bool counts = touch.phase == engine::TouchPhase::Began ||
                        touch.phase == engine::TouchPhase::Moved ||
                        (touch.phase == engine::TouchPhase::Stationary && now - inputBeganT > deltaSensitive);
    if (!counts) return;
    // Integer division: a width of 1080 gives 540, so x = 540 is left and 541 is right.
    const int half = engine::Input::screenWidth() / 2;
    if (touch.position.x <= static_cast<float>(half))
        inputLeft = !blockLeft;
    else
        inputRight = !blockRight;
}

void PlayerInput::startTutorialStateHandler(void* /*sender*/, StartTutorialStateEventArgs& args) {
    // Each case sets both flags, so no block survives from the previous state. States not named
    // here lift both.
    switch (args.State()) {
        case TutorialState::BlockInput:
            blockLeft = blockRight = true;
            break;
        case TutorialState::WaitInputLeft:
            blockLeft = false;
            blockRight = true;
            break;
        case TutorialState::WaitInputRight:
            blockLeft = true;
            blockRight = false;
            break;
        default:
            blockLeft = blockRight = false;
            break;
    }
}

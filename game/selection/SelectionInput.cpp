/*
 * Turns the first touch into at most one browse event per frame, and only while Offgame() holds.
 * Each test that rules the touch out returns before a flag is set or an event raised.
 */
#include "game/selection/SelectionInput.h"

#include "engine/input/Input.h"
#include "engine/ui/UIEventSystem.h"
#include "game/core/GameplayData.h"
#include "game/events/EventManager.h"

void SelectionInput::update() {
    if (!GameplayData::Offgame()) return;
    // Cleared ahead of the early returns, so a decision does not last into the next off-game
    // frame.
    inputLeft = inputRight = false;
    if (engine::Input::touchCount() == 0) return;
    const engine::Touch& touch = engine::Input::getTouch(0);
    const int w = engine::Input::screenWidth(), h = engine::Input::screenHeight();
    const auto fw = static_cast<float>(w), fh = static_cast<float>(h);
    // On a 1000x800 screen this is x above 750 with y below 200.
    if (touch.position.y < 0.25f * fh && touch.position.x > 0.75f * fw) return;
    if (touch.phase != engine::TouchPhase::Began) return;
    if (engine::UIEventSystem::isClaimed(touch.fingerId)) return;
    if (touch.position.x <= static_cast<float>(w / 2))
        inputLeft = true;
    else
        inputRight = true;
    if (inputLeft)
        EventManager::OnSelectionInputKey(InputAction::Left);
    else if (inputRight)
        EventManager::OnSelectionInputKey(InputAction::Right);
}

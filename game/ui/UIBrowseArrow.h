// The left or right browse arrow: its sprite is hidden on the first (left) or last (right) racer,
// but a press still asks the selection screen to browse, which ignores a move past either end.
// The two arrows of the screen are this one widget with a side (UISelectLeft, UISelectRight).
#pragma once

#include "engine/Engine.h"
#include "game/events/SelectionEventArgs.h"
#include "game/types/InputAction.h"

namespace engine {
class UISprite;
}

class UIBrowseArrow : public engine::Behaviour {
public:
    InputAction side = InputAction::Left;
    engine::UISprite* sp = nullptr;  // the arrow's sprite, taken from its own object

    void onEnable() override;
    void onDisable() override;
    void press();
    void focusPlayerHandler(void* sender, FocusPlayerEventArgs& args);
};

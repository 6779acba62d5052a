// The window's input on its way to the game, through an optional modal layer (the desktop
// dialogs): the layer sees each key press and each click or touch as it begins, before the game
// does; what it takes never reaches the game, and neither does the release of it. Everything else
// goes on to engine::Input unchanged.
#pragma once

#include <array>
#include <functional>
#include <glm/vec2.hpp>

#include "engine/input/Input.h"

namespace frontend {

struct InputFilter {
    std::function<bool(engine::Key key)> keyPressed;
    std::function<bool(glm::vec2 pixels)> pressed;  // screen pixels, Y up
};

class ModalInput {
public:
    void setFilter(InputFilter layer) { filter = std::move(layer); }

    // A key went down (no repeats) or up. True when it reached the game.
    bool key(engine::Key key, bool down);
    // A finger (the mouse is 0) began, moved or ended. True when it reached the game.
    bool touchBegan(int finger, glm::vec2 pixels);
    bool touchMoved(int finger, glm::vec2 pixels);
    bool touchEnded(int finger, glm::vec2 pixels, bool canceled = false);

    static constexpr int maxFingers = 128;  // finger ids 0 to 127

private:
    InputFilter filter;
    std::array<bool, static_cast<size_t>(engine::Key::Count)> keysTaken{};  // until released
    std::array<bool, maxFingers> fingersTaken{};
};

}  // namespace frontend

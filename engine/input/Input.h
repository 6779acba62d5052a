// Touches and keys as the game reads them each frame. Backends report raw begin/move/end and
// key events at any time; the scene's input step turns them into this frame's touch list, where
// a finger that is still down and did not move reads as Stationary.
#pragma once

#include <glm/vec2.hpp>
#include <span>
#include <vector>

#include "engine/core/SceneSystem.h"

namespace engine {

class Scene;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};  // pixels, Y up from the bottom edge
    TouchPhase phase = TouchPhase::Began;
};

// Y and N answer the desktop dialogs (yes, no).
enum class Key { Left, Right, Up, Down, A, D, W, S, Space, Enter, Escape, Back, F11, F12, Y, N, P, Count };

class Input {
public:
    Input() = delete;

    static int touchCount();
    static const Touch& getTouch(int index);
    static std::span<const Touch> touches();
    static bool getKey(Key key);      // held
    static bool getKeyDown(Key key);  // went down this frame
    static bool getKeyUp(Key key);    // went up this frame

    static int screenWidth();
    static int screenHeight();
    static void setScreenSize(int width, int height);

    // Where a mouse hovers over the window (pixels, Y up), pressed or not; false without one.
    static bool pointer(glm::vec2& position);
    static void setPointer(glm::vec2 position);
    static void clearPointer();

    // Backend side: raw events, applied at the next input step.
    static void touchBegan(int fingerId, glm::vec2 position);
    static void touchMoved(int fingerId, glm::vec2 position);
    static void touchEnded(int fingerId, glm::vec2 position, bool canceled = false);
    static void keyEvent(Key key, bool down);

    // Builds this frame's touch list and key edges from the raw events.
    static void applyPending();
    static void reset();
};

// Runs the input step of the frame loop.
class InputSystem final : public SceneSystem {
public:
    explicit InputSystem(Scene&) {}
    void beforeUpdate() override { Input::applyPending(); }
};

}  // namespace engine

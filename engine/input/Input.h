// Touches and keys as the game reads them each frame. Backends report raw begin/move/end and
// key events at any time; the scene's input step turns them into this frame's touch list, where
// a finger that is still down and did not move reads as Stationary.
#pragma once

#include <functional>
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
enum class Key {
    Left,
    Right,
    Up,
    Down,
    A,
    D,
    W,
    S,
    Space,
    Enter,
    Escape,
    Back,
    F9,
    F11,
    F12,
    Y,
    N,
    P,
    F3,
    Count
};

// One raw event as a backend reports it, before the input step makes it this frame's touches and
// keys: what a recording keeps and a replay feeds back.
struct RawInput {
    enum class Kind { TouchBegan, TouchMoved, TouchEnded, TouchCanceled, KeyDown, KeyUp };
    Kind kind = Kind::TouchBegan;
    int code = 0;              // finger id, or the Key as a number
    glm::vec2 position{0.0f};  // touches only: pixels, Y up
};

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
    // Clears the touches, keys and the input step count; the listener and the playback stay.
    static void reset();

    // Input steps run since the last reset: the frame number of the scene that steps it.
    static int steps();
    // Told of every raw event from a backend, with the input step that will take it.
    using RawListener = std::function<void(const RawInput& event, int step)>;
    static void setRawListener(RawListener listener);
    // While set, backends' raw events and screen sizes are dropped and, at the start of each input
    // step, `source` adds that step's events through feed(); a replay drives the game this way.
    using PlaybackSource = std::function<void(int step)>;
    static void setPlaybackSource(PlaybackSource source);
    static void feed(const RawInput& event);
    // The screen size as a replay sets it, past the playback's block.
    static void feedScreenSize(int width, int height);
};

// Runs the input step of the frame loop.
class InputSystem final : public SceneSystem {
public:
    explicit InputSystem(Scene&) {}
    void beforeUpdate() override { Input::applyPending(); }
};

}  // namespace engine

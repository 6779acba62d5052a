// The game window on SDL2 with an OpenGL 3.3 core context (through libepoxy). It turns SDL's
// mouse, touch and key events into the engine's touches and keys: the mouse is finger 0, the
// arrow keys and A/D tap the left or right half of the screen, so the game's own touch rules
// decide what they do. Sizes given to the engine are drawable pixels (high-DPI aware).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "frontend/Gamepad.h"
#include "frontend/ModalInput.h"
#include "frontend/WindowPlacement.h"
#include "frontend/WindowedRun.h"

struct SDL_Window;
union SDL_Event;

namespace frontend {

struct AppStateListener {
    std::function<void(bool paused)> pause;
    std::function<void(bool focused)> focus;
};

struct WindowOptions {
    // Top-left corner in desktop coordinates; unset, or off every display: centred.
    std::optional<std::pair<int, int>> position = std::nullopt;
    std::string title = "Slipstream";
    int width = 1280;  // window size in screen points
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    bool gles = false;  // an OpenGL ES 3.0 context through EGL, as phones have, instead of desktop 3.3 core
};

class Window {
public:
    // Null with a reason in `error` when there is no display or no OpenGL 3.3.
    static std::unique_ptr<Window> create(const WindowOptions& options, std::string& error);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    // Hands the pending SDL events to the engine's input. False once the window was closed.
    bool pollEvents();
    void swapBuffers();
    void toggleFullscreen();
    // Queues a left mouse button press or release at a point of the window (points from the
    // top-left), as SDL reports a real one; the next pollEvents hands it on like any click.
    void pushMouseButton(int x, int y, bool down);
    // A key through SDL's queue, as a keyboard would give it.
    void pushKey(ScriptedKey::Name key, bool down);
    void setVsync(bool on);
    // A modal layer over the game (the desktop dialogs); see ModalInput.
    void setInputFilter(InputFilter filter) { input.setFilter(std::move(filter)); }
    // Told when the app goes to the background or comes back (focus lost or gained, minimised or
    // restored, the system's background and foreground) and when the window's focus changes;
    // each change once. Going away, focus is told first; coming back, the pause is.
    void setAppStateListener(AppStateListener listener) { appState = std::move(listener); }
    // The app is in the background: the window lost focus, is minimised, or the system sent it away.
    bool inBackground() const { return !focused || minimised || sentAway; }
    // Like pollEvents, but first waits up to `milliseconds` for an event to come.
    bool waitForEvents(int milliseconds);

    // Frames per second the swap holds the game to: the display's refresh rate while vsync is on,
    // 0 when vsync is off or the rate is unknown.
    int syncedFrameRate() const;
    int drawableWidth() const { return drawableW; }
    int drawableHeight() const { return drawableH; }
    int windowWidth() const { return windowW; }
    int windowHeight() const { return windowH; }
    bool closeRequested() const { return closed; }
    // Where the window is, with its windowed size and place also while it fills the screen.
    WindowPlacement placement() const;
    const std::string& glVersion() const { return glVersionText; }

    // Finger id of the keyboard's left and right taps; the mouse is 0, touch screens 1 to 10.
    static constexpr int leftTapFinger = 100;
    static constexpr int rightTapFinger = 101;

private:
    Window() = default;
    void handle(const SDL_Event& event);
    // A key (from the keyboard or a pad) down or up: to the modal layer, then the game.
    void pressKey(engine::Key key, bool down);
    void refreshSizes();
    void rememberWindowedPlace();
    int fingerFor(int64_t sdlFinger, bool allocate);
    void handleWindowEvent(uint8_t event);
    // Applies one change of the three background causes and tells the listener what changed.
    void setFocused(bool on);
    void setBackgroundCause(bool& cause, bool on);
    void tellPause(bool wasInBackground);

    SDL_Window* window = nullptr;
    void* context = nullptr;
    int drawableW = 0, drawableH = 0;
    int windowW = 0, windowH = 0;
    bool closed = false;
    bool mouseDown = false;
    std::string glVersionText;
    std::array<int64_t, 10> touchSlots{};  // SDL finger ids by engine finger id - 1
    std::array<bool, 10> touchUsed{};
    ModalInput input;
    WindowPlacement windowed;  // the last size and place while not full screen
    // Pad buttons and the stick, pressed as the keys they stand for.
    std::unique_ptr<Gamepad> gamepad =
        std::make_unique<Gamepad>([this](engine::Key k, bool d) { pressKey(k, d); });
    AppStateListener appState;
    bool focused = true;  // the window has the keyboard focus (assumed until told otherwise)
    bool minimised = false;
    bool sentAway = false;  // the system's background events (phones, some desktops)
};

}  // namespace frontend

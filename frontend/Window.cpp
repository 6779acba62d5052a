/*
 * Opens the SDL window with its OpenGL or OpenGL ES context and turns SDL events into engine
 * input, size updates and pause or focus notices. create() brings SDL up in stages and hands back
 * a window only when the context is new enough. After that pollEvents() or waitForEvents() passes
 * queued events to handle(), which sends mouse and finger input on as touches and keys to
 * pressKey(). Scripted presses are pushed into the same queue and so take the same route. Sizes
 * cached by refreshSizes() drive the conversion from window points to drawable pixels, and the
 * closed flag ends the loop.
 */
#include "frontend/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <glm/vec2.hpp>

#include "engine/app/Screen.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "frontend/Gamepad.h"
#include "frontend/GlProgram.h"

namespace frontend {
namespace {

// Matches on keycodes, so letters follow the user's keyboard layout rather than the physical
// position. For a key not listed it returns false and leaves `key` unwritten, so callers must test
// the result before reading it.
bool mappedKey(SDL_Keycode code, engine::Key& key) {
    switch (code) {
        case SDLK_ESCAPE:
            key = engine::Key::Escape;
            return true;
        case SDLK_AC_BACK:
            key = engine::Key::Back;
            return true;
        case SDLK_F3:
            key = engine::Key::F3;
            return true;
        case SDLK_F9:
            key = engine::Key::F9;
            return true;
        case SDLK_F11:
            key = engine::Key::F11;
            return true;
        case SDLK_F12:
            key = engine::Key::F12;
            return true;
        case SDLK_SPACE:
            key = engine::Key::Space;
            return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            key = engine::Key::Enter;
            return true;
        case SDLK_LEFT:
            key = engine::Key::Left;
            return true;
        case SDLK_RIGHT:
            key = engine::Key::Right;
            return true;
        case SDLK_UP:
            key = engine::Key::Up;
            return true;
        case SDLK_DOWN:
            key = engine::Key::Down;
            return true;
        case SDLK_a:
            key = engine::Key::A;
            return true;
        case SDLK_d:
            key = engine::Key::D;
            return true;
        case SDLK_w:
            key = engine::Key::W;
            return true;
        case SDLK_s:
            key = engine::Key::S;
            return true;
        case SDLK_y:
            key = engine::Key::Y;
            return true;
        case SDLK_n:
            key = engine::Key::N;
            return true;
        case SDLK_p:
            key = engine::Key::P;
            return true;
        default:
            return false;
    }
}

}  // namespace

// Returns null with the reason in `error` on failure. Until `made` exists, each early return has
// to call SDL_Quit() itself; afterwards the destructor of `made` does the cleanup. Error texts are
// built before either happens, while SDL's message is still there to read.
std::unique_ptr<Window> Window::create(const WindowOptions& options, std::string& error) {
    // On X11 an ES context comes through EGL (Mesa's), as on a phone.
    if (options.gles) SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("no display: SDL could not start video (") + SDL_GetError() + ")";
        SDL_Quit();
        return nullptr;
    }
    // Without a display SDL may fall back to a driver that shows nothing; that is no window,
    // unless someone asked for it by name (SDL_VIDEODRIVER).
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy" || driver == "evdev") &&
        !(requested && driver == requested)) {
        error = "no display: SDL found only its \"" + driver +
                "\" video driver (is DISPLAY or WAYLAND_DISPLAY set?)";
        SDL_Quit();
        return nullptr;
    }
    // A pad is welcome but never needed: without the subsystem the window plays on.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        engine::log().warn("no game controllers: {}", SDL_GetError());
    // The GL attributes must be set before SDL_CreateWindow, since the window's pixel format is
    // chosen from them. The version asked for is 3.0 for ES and 3.3 core for desktop.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, options.gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        options.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // These two hints stop SDL from inventing touches out of mouse events and mouse events out of
    // touches. Without them one press could reach handle() twice, as finger 0 and as a tracked
    // finger.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");

    // With high DPI allowed, the drawable can have more pixels than the window has points, which
    // is why both sizes are kept and handle() scales between them.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    std::unique_ptr<Window> made(new Window());
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    if (options.position) {
        // A place remembered on a screen that is no longer there would open the window out of sight.
        const SDL_Point corner{options.position->first, options.position->second};
        // Only the top-left corner is tested. With a single 1920x1080 display at the origin, a
        // remembered corner of (2000, 100) lies in no display, so x and y keep their centred
        // defaults.
        for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
            SDL_Rect bounds;
            if (SDL_GetDisplayBounds(d, &bounds) == 0 && SDL_PointInRect(&corner, &bounds)) {
                x = corner.x;
                y = corner.y;
                break;
            }
        }
    }
    made->window = SDL_CreateWindow(options.title.c_str(), x, y, options.width, options.height, flags);
    if (!made->window) {
        error = std::string("could not open a window with OpenGL (") + SDL_GetError() + ")";
        return nullptr;
    }
    made->context = SDL_GL_CreateContext(made->window);
    if (!made->context) {
        error = std::string(options.gles ? "OpenGL ES 3.0" : "OpenGL 3.3 core") + " is not available (" +
                SDL_GetError() + ")";
        return nullptr;
    }
    // epoxy_gl_version() gives ten times the major version plus the minor, so 3.3 reads as 33 and
    // a driver at 3.1 is reported as 31 / 10 and 31 % 10, "3.1". It needs the current context made
    // just above. The ES dialect is chosen only once the driver has proved to offer ES 3.0.
    GlProgram::setContextDialect(GlslDialect::Desktop330);
    if (options.gles) {
        if (epoxy_is_desktop_gl() || epoxy_gl_version() < 30) {
            error = "OpenGL ES 3.0 is not available (the driver offers " +
                    std::to_string(epoxy_gl_version() / 10) + "." + std::to_string(epoxy_gl_version() % 10) +
                    ")";
            return nullptr;
        }
        GlProgram::setContextDialect(GlslDialect::Es300);
    } else if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 core is not available (the driver offers " +
                std::to_string(epoxy_gl_version() / 10) + "." + std::to_string(epoxy_gl_version() % 10) + ")";
        return nullptr;
    }
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    made->glVersionText = std::string(version ? version : "?") + " on " + (renderer ? renderer : "?");
    // Swap interval and drawable size both need the context and window to exist. Calling
    // refreshSizes() here gives the engine its screen size before the first event arrives.
    made->setVsync(options.vsync);
    made->refreshSizes();
    engine::log().info("Window {}x{} (drawable {}x{}) on {}, OpenGL {}", made->windowW, made->windowH,
                       made->drawableW, made->drawableH, driver, made->glVersionText);
    return made;
}

// Tears down in reverse order of creation: the gamepad goes while its subsystem still runs, and
// the context before the window it belongs to. The null tests matter because create() also lands
// here when the window or context could not be made.
Window::~Window() {
    gamepad.reset();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    SDL_Quit();
}

void Window::setVsync(bool on) {
    // Adaptive vsync first where offered; an unsupported interval is not an error.
    if (on && SDL_GL_SetSwapInterval(-1) == 0) return;
    SDL_GL_SetSwapInterval(on ? 1 : 0);
}

// Zero means there is no rate to rely on: vsync is off, or the display mode is unknown or gives no
// rate. Adaptive vsync reports an interval of -1 and so counts as synced.
int Window::syncedFrameRate() const {
    if (SDL_GL_GetSwapInterval() == 0) return 0;
    SDL_DisplayMode mode;
    if (SDL_GetWindowDisplayMode(window, &mode) != 0) return 0;
    return mode.refresh_rate > 0 ? mode.refresh_rate : 0;
}

// Combines the last ordinary window geometry with the present fullscreen state, so leaving
// fullscreen in a later run can still restore a sensible size.
WindowPlacement Window::placement() const {
    WindowPlacement p = windowed;
    p.fullscreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    return p;
}

// Skips fullscreen, minimised and maximised states, so `windowed` keeps the place the window had
// before entering them. Otherwise a fullscreen window would overwrite it with the size of the
// whole display.
void Window::rememberWindowedPlace() {
    if (SDL_GetWindowFlags(window) &
        (SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED))
        return;
    SDL_GetWindowPosition(window, &windowed.x, &windowed.y);
    SDL_GetWindowSize(window, &windowed.width, &windowed.height);
}

// Must run after every change of size: handle() scales mouse points by these cached values and
// pressKey() places its taps with them.
void Window::refreshSizes() {
    rememberWindowedPlace();
    SDL_GetWindowSize(window, &windowW, &windowH);
    SDL_GL_GetDrawableSize(window, &drawableW, &drawableH);
    engine::Input::setScreenSize(drawableW, drawableH);
    // The density decides whether the ads treat the device as a tablet; unknown stays 0.
    float diagonalDpi = 0.0f;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window), &diagonalDpi, nullptr, nullptr) == 0)
        engine::Screen::setDpi(diagonalDpi);
}

// Empties the whole queue even if a close event comes early in it, then returns false once the
// window has been closed.
bool Window::pollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event))
        handle(event);
    return !closed;
}

// Takes window points with y growing downward, as SDL reports them, because handle() does the
// scaling and flipping. The device id 0 differs from SDL_TOUCH_MOUSEID, so the event is not
// dropped as a synthetic one. It takes effect at the next poll, not during this call.
void Window::pushMouseButton(int x, int y, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.type = event.type;
    event.button.windowID = SDL_GetWindowID(window);
    event.button.which = 0;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
}

// handle() identifies the key by keysym.sym, so that field must hold a code mappedKey() knows. The
// zeroed event leaves repeat at 0, which keeps a scripted press from being dropped as an
// auto-repeat.
void Window::pushKey(ScriptedKey::Name key, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.type = event.type;
    event.key.windowID = SDL_GetWindowID(window);
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    switch (key) {
        case ScriptedKey::Name::Left:
            event.key.keysym = {SDL_SCANCODE_LEFT, SDLK_LEFT, 0, 0};
            break;
        case ScriptedKey::Name::Right:
            event.key.keysym = {SDL_SCANCODE_RIGHT, SDLK_RIGHT, 0, 0};
            break;
        case ScriptedKey::Name::F9:
            event.key.keysym = {SDL_SCANCODE_F9, SDLK_F9, 0, 0};
            break;
        case ScriptedKey::Name::Escape:
            event.key.keysym = {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0, 0};
            break;
        case ScriptedKey::Name::N:
            event.key.keysym = {SDL_SCANCODE_N, SDLK_n, 0, 0};
            break;
    }
    SDL_PushEvent(&event);
}

void Window::swapBuffers() {
    SDL_GL_SwapWindow(window);
}

// The sizes are refreshed at once, so code running before the resize event is handled already sees
// the new ones.
void Window::toggleFullscreen() {
    const bool isFull = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window, isFull ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    refreshSizes();
}

// Sleeps until an event arrives or the time runs out. The event that ended the wait has already
// left the queue, so it is handled here before pollEvents() drains the rest.
bool Window::waitForEvents(int milliseconds) {
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, milliseconds)) {
        handle(event);
        return pollEvents();
    }
    return !closed;
}

// The input layer sees both presses and releases, but everything after the first line acts on
// presses alone. On a 1000x600 drawable, Left or A taps at (250, 300) and Right or D at (750,
// 300). The touch begins and ends in the same call, so holding the key does not hold the touch.
void Window::pressKey(engine::Key key, bool down) {
    // A key the modal layer took neither reaches the game nor taps the screen.
    if (!input.key(key, down) || !down) return;
    if (key == engine::Key::F11) toggleFullscreen();
    // A key press is a quick tap on that half of the screen.
    const bool left = key == engine::Key::Left || key == engine::Key::A;
    const bool right = key == engine::Key::Right || key == engine::Key::D;
    if (left || right) {
        const glm::vec2 at{static_cast<float>(drawableW) * (left ? 0.25f : 0.75f),
                           static_cast<float>(drawableH) * 0.5f};
        const int finger = left ? leftTapFinger : rightTapFinger;
        engine::Input::touchBegan(finger, at);
        engine::Input::touchEnded(finger, at);
    }
}

void Window::handleWindowEvent(uint8_t event) {
    switch (event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            refreshSizes();
            break;
        case SDL_WINDOWEVENT_MOVED:
            rememberWindowedPlace();
            break;
        case SDL_WINDOWEVENT_CLOSE:
            closed = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            setFocused(false);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            setFocused(true);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            setBackgroundCause(minimised, true);
            break;
        // Maximising a minimised window also brings it back into view, so it clears the same cause
        // as restoring does.
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            setBackgroundCause(minimised, false);
            break;
        default:
            break;
    }
}

// The two notices are nested: losing focus is told before any pause, and regaining it after any
// resume. Repeated events for the same state return early, and a callback that is not set is
// skipped.
void Window::setFocused(bool on) {
    if (focused == on) return;
    const bool wasInBackground = inBackground();
    focused = on;
    if (!on && appState.focus) appState.focus(false);
    tellPause(wasInBackground);
    if (on && appState.focus) appState.focus(true);
}

// `cause` refers to one of the window's own flags, minimised or sentAway. Keeping them apart means
// that clearing one does not erase the other. inBackground() has to be read before the flag
// changes, or tellPause() would have nothing to compare with.
void Window::setBackgroundCause(bool& cause, bool on) {
    if (cause == on) return;
    const bool wasInBackground = inBackground();
    cause = on;
    tellPause(wasInBackground);
}

// Reports only a real change of the combined state, so a second cause that leaves inBackground()
// as it was sends no second pause.
void Window::tellPause(bool wasInBackground) {
    const bool now = inBackground();
    if (now != wasInBackground && appState.pause) appState.pause(now);
}

// Maps SDL's finger ids to small numbers starting at 1, since 0 belongs to the mouse. A finger
// already tracked keeps its number; otherwise the first free slot is taken, but only when
// `allocate` is set. Slot 0 gives finger 1, and -1 means untracked.
int Window::fingerFor(int64_t sdlFinger, bool allocate) {
    for (size_t i = 0; i < touchSlots.size(); ++i)
        if (touchUsed[i] && touchSlots[i] == sdlFinger) return static_cast<int>(i) + 1;
    if (!allocate) return -1;
    for (size_t i = 0; i < touchSlots.size(); ++i)
        if (!touchUsed[i]) {
            touchUsed[i] = true;
            touchSlots[i] = sdlFinger;
            return static_cast<int>(i) + 1;
        }
    return -1;  // more fingers than we track
}

// The gamepad gets first look, and an event it takes goes no further.
void Window::handle(const SDL_Event& event) {
    if (gamepad && gamepad->handle(event)) return;
    // Window points to drawable pixels, Y flipped so that it grows upward.
    const float sx = windowW > 0 ? static_cast<float>(drawableW) / static_cast<float>(windowW) : 1.0f;
    const float sy = windowH > 0 ? static_cast<float>(drawableH) / static_cast<float>(windowH) : 1.0f;
    // For an 800x600 window with a 1600x1200 drawable both scales are 2, so the mouse point (100,
    // 50) becomes (200, 1100).
    auto mousePoint = [&](int x, int y) {
        return glm::vec2(static_cast<float>(x) * sx,
                         static_cast<float>(drawableH) - static_cast<float>(y) * sy);
    };
    // SDL gives finger positions as fractions of the window, so they are multiplied by the
    // drawable size directly: (0.25, 0.25) on 1600x1200 becomes (400, 900).
    auto touchPoint = [&](float x, float y) {
        return glm::vec2(x * static_cast<float>(drawableW), (1.0f - y) * static_cast<float>(drawableH));
    };
    switch (event.type) {
        case SDL_QUIT:
            closed = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_LEAVE) engine::Input::clearPointer();
            handleWindowEvent(event.window.event);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        // The first of these two events sets the flag; the second finds it set and changes
        // nothing.
        case SDL_APP_DIDENTERBACKGROUND:
            setBackgroundCause(sentAway, true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            setBackgroundCause(sentAway, false);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            mouseDown = true;
            input.touchBegan(0, mousePoint(event.button.x, event.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            // The pointer follows the mouse with no button held too, while touch moves are sent
            // only during a left-button drag.
            engine::Input::setPointer(mousePoint(event.motion.x, event.motion.y));
            if (!mouseDown) break;
            input.touchMoved(0, mousePoint(event.motion.x, event.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            // A release without a recorded press is ignored, so the input layer gets no touch end
            // that lacks a beginning.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
                !mouseDown)
                break;
            mouseDown = false;
            input.touchEnded(0, mousePoint(event.button.x, event.button.y));
            break;
        case SDL_FINGERDOWN:
            if (const int id = fingerFor(event.tfinger.fingerId, true); id > 0)
                input.touchBegan(id, touchPoint(event.tfinger.x, event.tfinger.y));
            break;
        case SDL_FINGERMOTION:
            // Motion and release look a finger up without allocating, so one turned away at
            // touch-down for want of a slot stays ignored until it is lifted.
            if (const int id = fingerFor(event.tfinger.fingerId, false); id > 0)
                input.touchMoved(id, touchPoint(event.tfinger.x, event.tfinger.y));
            break;
        case SDL_FINGERUP:
            if (const int id = fingerFor(event.tfinger.fingerId, false); id > 0) {
                input.touchEnded(id, touchPoint(event.tfinger.x, event.tfinger.y));
                // The slot is freed after the end has been sent, and the number can then go to the
                // next finger. Ids start at 1, hence the subtraction.
                touchUsed[static_cast<size_t>(id - 1)] = false;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = event.type == SDL_KEYDOWN;
            engine::Key key;
            if (!mappedKey(event.key.keysym.sym, key)) break;
            // Auto-repeats are dropped, so a held arrow key makes one tap rather than a stream of
            // them.
            if (down && event.key.repeat) break;
            pressKey(key, down);
            break;
        }
        default:
            break;
    }
}

}  // namespace frontend

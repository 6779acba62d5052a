/*
 * Turns raw touch and key events into one steady picture per frame. Backend calls pass through
 * takeLive(), which may drop or report them, and queue() stores them; applyPending() then drains
 * the queues, rebuilds the touch list and key edges, and the getters serve that result until the
 * next step or a reset(). Screen size and pointer skip the queues and change at once. Two
 * function-local statics hold everything: the input state, which reset() clears, and the hooks for
 * listening and replay, of which it resets just the step count.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>

namespace engine {
namespace {

enum class RawKind { Began, Moved, Ended, Canceled };

struct RawTouch {
    RawKind kind;
    int fingerId;
    glm::vec2 position;
};

// Both flags cover a single step: applyPending() clears them first, then sets them again from the
// events it drains.
struct Finger {
    int fingerId;
    glm::vec2 position;
    bool movedSinceLastFrame;
    bool beganSinceLastFrame;
};

// The pending lists collect events between steps, while fingers, frameTouches and the key arrays
// are the outcome of the last step. A touch event can stay pending for more than one step; a key
// event cannot.
struct InputState {
    std::vector<RawTouch> pendingTouches;
    std::vector<std::pair<Key, bool>> pendingKeys;
    std::vector<Finger> fingers;  // fingers that are down
    std::vector<Touch> frameTouches;
    std::array<bool, static_cast<size_t>(Key::Count)> held{};
    std::array<bool, static_cast<size_t>(Key::Count)> down{};
    std::array<bool, static_cast<size_t>(Key::Count)> up{};
    int width = 1280;
    int height = 720;
    bool hasPointer = false;  // a mouse is over the window
    glm::vec2 pointer{0.0f};
};

InputState& state() {
    static InputState s;
    return s;
}

// Who watches and who feeds outlive a reset of the input state.
struct Hooks {
    Input::RawListener listener;
    Input::PlaybackSource playback;
    int steps = 0;
};

Hooks& hooks() {
    static Hooks h;
    return h;
}

// A backend's event: dropped during a replay, told to the listener, then queued.
bool takeLive(const RawInput& event) {
    Hooks& h = hooks();
    // feed() goes around this check, so replayed events still reach the queue while live ones stop
    // here, unseen by the listener.
    if (h.playback) return false;
    // An event that arrives after step 5 has run is labelled 6, the same number applyPending()
    // hands the playback source when that event is due again.
    if (h.listener) h.listener(event, h.steps + 1);
    return true;
}

void queue(const RawInput& event) {
    auto& s = state();
    switch (event.kind) {
        case RawInput::Kind::TouchBegan:
            s.pendingTouches.push_back({RawKind::Began, event.code, event.position});
            break;
        case RawInput::Kind::TouchMoved:
            s.pendingTouches.push_back({RawKind::Moved, event.code, event.position});
            break;
        case RawInput::Kind::TouchEnded:
            s.pendingTouches.push_back({RawKind::Ended, event.code, event.position});
            break;
        case RawInput::Kind::TouchCanceled:
            s.pendingTouches.push_back({RawKind::Canceled, event.code, event.position});
            break;
        case RawInput::Kind::KeyDown:
        case RawInput::Kind::KeyUp:
            // The code later indexes the fixed key arrays, so one outside 0 to Key::Count - 1 is
            // dropped. Finger ids are only compared, so they need no range.
            if (event.code < 0 || event.code >= static_cast<int>(Key::Count)) return;
            s.pendingKeys.emplace_back(static_cast<Key>(event.code), event.kind == RawInput::Kind::KeyDown);
            break;
    }
}

size_t keyIndex(Key key) {
    return static_cast<size_t>(key);
}

}  // namespace

int Input::touchCount() {
    return static_cast<int>(state().frameTouches.size());
}
const Touch& Input::getTouch(int index) {
    // at() throws std::out_of_range for a bad index, a negative one included, because the cast
    // makes it huge. The reference holds until the next applyPending() or reset() changes the
    // list.
    return state().frameTouches.at(static_cast<size_t>(index));
}
std::span<const Touch> Input::touches() {
    return state().frameTouches;
}
bool Input::getKey(Key key) {
    return state().held[keyIndex(key)];
}
bool Input::getKeyDown(Key key) {
    return state().down[keyIndex(key)];
}
bool Input::getKeyUp(Key key) {
    return state().up[keyIndex(key)];
}

int Input::screenWidth() {
    return state().width;
}
int Input::screenHeight() {
    return state().height;
}
void Input::setScreenSize(int width, int height) {
    if (hooks().playback) return;
    feedScreenSize(width, height);
}
void Input::feedScreenSize(int width, int height) {
    // Neither side drops below 1, so a size of 0 x 600 is kept as 1 x 600 and dividing by it stays
    // defined.
    state().width = std::max(1, width);
    state().height = std::max(1, height);
}

void Input::setPointer(glm::vec2 position) {
    state().hasPointer = true;
    state().pointer = position;
}
void Input::clearPointer() {
    state().hasPointer = false;
}
bool Input::pointer(glm::vec2& position) {
    if (!state().hasPointer) return false;
    position = state().pointer;
    return true;
}

void Input::touchBegan(int fingerId, glm::vec2 position) {
    const RawInput event{RawInput::Kind::TouchBegan, fingerId, position};
    if (takeLive(event)) queue(event);
}
void Input::touchMoved(int fingerId, glm::vec2 position) {
    const RawInput event{RawInput::Kind::TouchMoved, fingerId, position};
    if (takeLive(event)) queue(event);
}
void Input::touchEnded(int fingerId, glm::vec2 position, bool canceled) {
    const RawInput event{canceled ? RawInput::Kind::TouchCanceled : RawInput::Kind::TouchEnded, fingerId,
                         position};
    if (takeLive(event)) queue(event);
}
void Input::keyEvent(Key key, bool isDown) {
    const RawInput event{isDown ? RawInput::Kind::KeyDown : RawInput::Kind::KeyUp, static_cast<int>(key), {}};
    if (takeLive(event)) queue(event);
}

int Input::steps() {
    return hooks().steps;
}
void Input::setRawListener(RawListener listener) {
    hooks().listener = std::move(listener);
}
void Input::setPlaybackSource(PlaybackSource source) {
    // An empty source ends the replay: it tests false in takeLive() and setScreenSize(), which
    // lets live input through again.
    hooks().playback = std::move(source);
}
void Input::feed(const RawInput& event) {
    queue(event);
}

void Input::applyPending() {
    Hooks& h = hooks();
    ++h.steps;
    // Must run before the queues are read, so that what the source feeds for this step is applied
    // in this step.
    if (h.playback) h.playback(h.steps);
    auto& s = state();
    s.frameTouches.clear();
    for (auto& f : s.fingers)
        f.movedSinceLastFrame = f.beganSinceLastFrame = false;

    size_t processed = 0;
    for (; processed < s.pendingTouches.size(); ++processed) {
        const RawTouch raw = s.pendingTouches[processed];
        auto finger = std::find_if(s.fingers.begin(), s.fingers.end(),
                                   [&](const Finger& f) { return f.fingerId == raw.fingerId; });
        if (raw.kind == RawKind::Began) {
            // A second Began for a finger already down is ignored and does not move it.
            if (finger == s.fingers.end()) s.fingers.push_back({raw.fingerId, raw.position, false, true});
            continue;
        }
        if (finger == s.fingers.end()) continue;
        if (raw.kind == RawKind::Moved) {
            // Once set, the flag stays for the step: a finger going from x 10 to 12 and back to 10
            // still reads as Moved.
            finger->movedSinceLastFrame = finger->movedSinceLastFrame || finger->position != raw.position;
            finger->position = raw.position;
            continue;
        }
        // A tap that began and ended between two frames shows Began now and its end next frame,
        // so the game sees both phases; the events after it wait too.
        if (finger->beganSinceLastFrame) break;
        // Lifted fingers are listed ahead of those still down. If the same id begins again in this
        // step, the frame holds two entries for it, the end first and then Began.
        s.frameTouches.push_back({raw.fingerId, raw.position,
                                  raw.kind == RawKind::Ended ? TouchPhase::Ended : TouchPhase::Canceled});
        s.fingers.erase(finger);
    }
    // Only handled events go. For Began, Ended of one new finger the loop breaks at index 1, so
    // one event is removed and Ended opens the next step, where the began flag is already cleared.
    s.pendingTouches.erase(s.pendingTouches.begin(), s.pendingTouches.begin() + static_cast<long>(processed));

    // Began is tested first, so a finger that went down and moved within one step reads as Began,
    // at its latest position.
    for (const Finger& f : s.fingers)
        s.frameTouches.push_back({f.fingerId, f.position,
                                  f.beganSinceLastFrame   ? TouchPhase::Began
                                  : f.movedSinceLastFrame ? TouchPhase::Moved
                                                          : TouchPhase::Stationary});

    s.down.fill(false);
    s.up.fill(false);
    // Edges compare each event with the held state so far. A repeated down sets no new edge, and a
    // press and release within one step sets both down and up and leaves held false.
    for (const auto& [key, isDown] : s.pendingKeys) {
        const size_t i = keyIndex(key);
        if (isDown && !s.held[i]) s.down[i] = true;
        if (!isDown && s.held[i]) s.up[i] = true;
        s.held[i] = isDown;
    }
    s.pendingKeys.clear();
}

void Input::reset() {
    auto& s = state();
    const int w = s.width, h = s.height;
    // Events still pending and the pointer are cleared too. Only the screen size is carried over,
    // and the next step is number 1 again.
    s = InputState{};
    hooks().steps = 0;
    s.width = w;
    s.height = h;
}

}  // namespace engine

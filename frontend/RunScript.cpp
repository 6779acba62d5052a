/*
 * Turns one command-line item into a typed press, key, pad input, screenshot or end moment. Each
 * parser first takes the moment off the front of its string_view, then reads what is left as the
 * item's own part, so no stray characters go unnoticed. The small take helpers move the view past
 * what they read and leave it alone when they fail. Nothing is kept between calls, and a failure
 * is a plain nullopt without a reason.
 */
#include "frontend/RunScript.h"

#include <charconv>
#include <utility>

#include "frontend/ScriptMoments.h"

namespace frontend {
namespace {

// Reads a whole number from the front of `text` and drops it; nothing when there is none.
std::optional<int> takeNumber(std::string_view& text) {
    // from_chars needs no terminating zero, so it can read from the middle of an argument. It
    // takes a minus sign but no plus and no leading space, and a number too big for int fails
    // here.
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data()) return std::nullopt;
    text.remove_prefix(static_cast<size_t>(end - text.data()));
    return value;
}

bool take(std::string_view& text, char c) {
    if (text.empty() || text.front() != c) return false;
    text.remove_prefix(1);
    return true;
}

bool isNameCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// "FRAME:" or "EVENT[#N][+FRAMES]:", dropped from the front of `text`. A frame number must be at
// least `firstFrame`; frames after an event at least `firstAfter` (`firstAfter` when left out).
std::optional<ScriptMoment> takeMoment(std::string_view& text, int firstFrame, int firstAfter) {
    // "RaceDead#2+40:640,360" gives after "RaceDead", occurrence 2 and frame 40, and leaves
    // "640,360" in `text`. After a failure `text` may be partly eaten, so callers give up at once.
    ScriptMoment moment;
    // The first character picks the form: a digit means a plain frame, so an event name that began
    // with a digit could not be reached.
    if (!text.empty() && text.front() >= '0' && text.front() <= '9') {
        const auto frame = takeNumber(text);
        if (!frame || *frame < firstFrame || !take(text, ':')) return std::nullopt;
        moment.frame = *frame;
        return moment;
    }
    size_t length = 0;
    while (length < text.size() && isNameCharacter(text[length]))
        ++length;
    if (length == 0 || !isEventName(text.substr(0, length))) return std::nullopt;
    moment.after = std::string(text.substr(0, length));
    text.remove_prefix(length);
    if (take(text, '#')) {
        const auto n = takeNumber(text);
        if (!n || *n < 1) return std::nullopt;
        moment.occurrence = *n;
    }
    moment.frame = firstAfter;
    if (take(text, '+')) {
        const auto frames = takeNumber(text);
        // With `firstAfter` 1, "+0" is refused; with 0 it means the event's own frame.
        if (!frames || *frames < firstAfter) return std::nullopt;
        moment.frame = *frames;
    }
    if (!take(text, ':')) return std::nullopt;
    return moment;
}

}  // namespace

std::optional<ScriptedPress> parsePress(std::string_view text) {
    // An input can only follow its event in a later frame.
    auto at = takeMoment(text, 0, 1);
    if (!at) return std::nullopt;
    // The coordinates are not checked against the window: "120:-5,10" is read as x = -5.
    const auto x = takeNumber(text);
    if (!x || !take(text, ',')) return std::nullopt;
    const auto y = takeNumber(text);
    if (!y || !text.empty()) return std::nullopt;
    return ScriptedPress{std::move(*at), *x, *y};
}

std::optional<ScriptedKey> parseKey(std::string_view text) {
    auto at = takeMoment(text, 0, 1);
    if (!at) return std::nullopt;
    using Name = ScriptedKey::Name;
    constexpr std::pair<std::string_view, Name> names[] = {{"left", Name::Left},
                                                           {"right", Name::Right},
                                                           {"f9", Name::F9},
                                                           {"escape", Name::Escape},
                                                           {"n", Name::N}};
    for (const auto& [spelled, key] : names)
        if (text == spelled) return ScriptedKey{std::move(*at), key};
    return std::nullopt;
}

std::optional<ScriptedPad> parsePad(std::string_view text) {
    using Input = ScriptedPad::Input;
    auto at = takeMoment(text, 0, 1);
    if (!at) return std::nullopt;
    const std::pair<std::string_view, Input> names[] = {{"a", Input::A},
                                                        {"b", Input::B},
                                                        {"start", Input::Start},
                                                        {"up", Input::Up},
                                                        {"down", Input::Down},
                                                        {"left", Input::Left},
                                                        {"right", Input::Right},
                                                        {"stick-left", Input::StickLeft},
                                                        {"stick-right", Input::StickRight}};
    for (const auto& [name, input] : names)
        if (text == name) return ScriptedPad{std::move(*at), input};
    return std::nullopt;
}

std::optional<ScriptedShot> parseShot(std::string_view text) {
    // A plain frame starts at 1 here, while an event may have offset 0. Only the first colon ends
    // the moment, so the path may hold further colons.
    auto at = takeMoment(text, 1, 0);
    if (!at || text.empty()) return std::nullopt;
    return ScriptedShot{std::move(*at), std::string(text)};
}

std::optional<ScriptMoment> parseEnd(std::string_view text) {
    // takeMoment() insists on a closing colon, so "120" is read as "120:". A colon already in the
    // text leaves one over and is refused.
    const std::string withColon = std::string(text) + ":";
    std::string_view rest = withColon;
    auto at = takeMoment(rest, 1, 0);
    if (!at || !rest.empty()) return std::nullopt;
    return at;
}

}  // namespace frontend

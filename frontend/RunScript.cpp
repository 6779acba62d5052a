#include "frontend/RunScript.h"

#include <charconv>
#include <utility>

namespace frontend {
namespace {

// Reads a whole number from the front of `text` and drops it; nothing when there is none.
std::optional<int> takeNumber(std::string_view& text) {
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

}  // namespace

std::optional<ScriptedPress> parsePress(std::string_view text) {
    const auto frame = takeNumber(text);
    if (!frame || *frame < 0 || !take(text, ':')) return std::nullopt;
    const auto x = takeNumber(text);
    if (!x || !take(text, ',')) return std::nullopt;
    const auto y = takeNumber(text);
    if (!y || !text.empty()) return std::nullopt;
    return ScriptedPress{*frame, *x, *y};
}

std::optional<ScriptedKey> parseKey(std::string_view text) {
    const auto frame = takeNumber(text);
    if (!frame || *frame < 0 || !take(text, ':')) return std::nullopt;
    if (text == "left") return ScriptedKey{*frame, ScriptedKey::Name::Left};
    if (text == "right") return ScriptedKey{*frame, ScriptedKey::Name::Right};
    if (text == "f9") return ScriptedKey{*frame, ScriptedKey::Name::F9};
    if (text == "escape") return ScriptedKey{*frame, ScriptedKey::Name::Escape};
    if (text == "n") return ScriptedKey{*frame, ScriptedKey::Name::N};
    return std::nullopt;
}

std::optional<ScriptedPad> parsePad(std::string_view text) {
    using Input = ScriptedPad::Input;
    const auto frame = takeNumber(text);
    if (!frame || *frame < 0 || !take(text, ':')) return std::nullopt;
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
        if (text == name) return ScriptedPad{*frame, input};
    return std::nullopt;
}

std::optional<ScriptedShot> parseShot(std::string_view text) {
    const auto frame = takeNumber(text);
    if (!frame || *frame < 1 || !take(text, ':') || text.empty()) return std::nullopt;
    return ScriptedShot{*frame, std::string(text)};
}

}  // namespace frontend

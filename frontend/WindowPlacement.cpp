/*
 * Converts a window placement to and from JSON text and keeps that text in a file in a given
 * folder. Loading reads the whole file and hands it to the parser, which accepts all five fields
 * or none. A failed load or save ends in a warning and an empty or false result, so the caller can
 * carry on with defaults.
 */
#include "frontend/WindowPlacement.h"

#include <nlohmann/json.hpp>

#include <span>

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"

namespace frontend {
namespace {

constexpr int largestSide = 16384;
// 1 << 20 is 1048576. The limit applies on both sides of zero, since a screen left of or above the
// main one has negative coordinates.
constexpr int farthestCorner = 1 << 20;  // desktop coordinates beyond any real arrangement of screens

}  // namespace

std::string WindowPlacement::toJson() const {
    const nlohmann::ordered_json doc{
        {"x", x}, {"y", y}, {"width", width}, {"height", height}, {"fullscreen", fullscreen}};
    return doc.dump(2) + "\n";
}

std::optional<WindowPlacement> WindowPlacement::fromJson(const std::string& text, std::string& why) {
    // The false argument turns off exceptions: malformed text gives a discarded value, caught
    // below.
    const auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        why = "not a JSON object";
        return std::nullopt;
    }
    WindowPlacement p;
    // Writes the target only once type and range pass; both bounds are inclusive. For width, 16384
    // passes, while 0, 16385 and 800.0 are refused, the last because it is stored as a float.
    auto whole = [&](const char* key, int& target, int lowest, int highest) {
        const auto it = doc.find(key);
        if (it == doc.end() || !it->is_number_integer() || *it < lowest || *it > highest) {
            why = std::string("\"") + key + "\" is missing or not a whole number from " +
                  std::to_string(lowest) + " to " + std::to_string(highest);
            return false;
        }
        target = it->get<int>();
        return true;
    };
    // The chain stops at the first bad field, so the reason names that one.
    if (!whole("x", p.x, -farthestCorner, farthestCorner) ||
        !whole("y", p.y, -farthestCorner, farthestCorner) || !whole("width", p.width, 1, largestSide) ||
        !whole("height", p.height, 1, largestSide))
        return std::nullopt;
    const auto full = doc.find("fullscreen");
    if (full == doc.end() || !full->is_boolean()) {
        why = "\"fullscreen\" is missing or not true or false";
        return std::nullopt;
    }
    p.fullscreen = full->get<bool>();
    return p;
}

std::optional<WindowPlacement> WindowPlacement::load(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / fileName;
    std::error_code ec;
    // The error code overload doesn't throw; a file that isn't there, as on a first start, gives
    // no warning.
    if (!std::filesystem::exists(file, ec)) return std::nullopt;
    std::string reason;
    const auto bytes = engine::readWholeFile(file, 4096, reason);
    if (!bytes) {
        engine::log().warn("{}: {}; the window opens at its default place", file.string(), reason);
        return std::nullopt;
    }
    std::string why;
    auto placement = fromJson(std::string(bytes->begin(), bytes->end()), why);
    if (!placement) engine::log().warn("{}: {}; the window opens at its default place", file.string(), why);
    return placement;
}

bool WindowPlacement::save(const std::filesystem::path& folder) const {
    const std::string text = toJson();
    std::string reason;
    // Points into text's own buffer, so text must outlive the write.
    const auto* data = reinterpret_cast<const uint8_t*>(text.data());
    if (engine::writeFileAtomically(folder / fileName, std::span<const uint8_t>(data, text.size()), reason))
        return true;
    engine::log().warn("{}: the window's place was not saved ({})", (folder / fileName).string(), reason);
    return false;
}

}  // namespace frontend

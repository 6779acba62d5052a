// Reading and checking data/camera.json: every key is a CameraFollow field with a rule for its
// range; cross-key rules keep each speed-up value at or beyond its resting value.
#include "content/CameraSettings.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/Log.h"
#include "game/camera/CameraFollow.h"

namespace content {

namespace {

using Json = nlohmann::ordered_json;

// The range a value must lie in.
enum class Rule {
    AboveZero,    // distances behind the racer, steps, the near plane
    NotNegative,  // heights, shakes, durations
    FieldOfView,  // (0, 180) degrees
    Pitch,        // (-90, 90) degrees
};

struct Key {
    std::string_view name;
    bool required;
    Rule rule;
    float CameraFollow::*field;  // where the value goes; null for a value of the Camera component
    float engine::Camera::*lensField = nullptr;
    std::string_view notBelow{};  // the resting value this one may not fall under
    bool beyond = false;          // true: it must lie strictly beyond that value
};

// clang-format off
constexpr std::array keys{
    Key{"distToPlayerIni",           true,  Rule::AboveZero,   &CameraFollow::distToPlayerIni},
    Key{"distToPlayerDefault",       true,  Rule::AboveZero,   &CameraFollow::distToPlayerDefault},
    Key{"distToPlayerSpeedUp",       true,  Rule::AboveZero,   &CameraFollow::distToPlayerSpeedUp, nullptr, "distToPlayerDefault"},
    Key{"heightToPlayerDefault",     true,  Rule::NotNegative, &CameraFollow::heightToPlayerDefault},
    Key{"heightToPlayerSpeedUpLand", true,  Rule::NotNegative, &CameraFollow::heightToPlayerSpeedUpLand, nullptr, "heightToPlayerDefault"},
    Key{"heightToPlayerSpeedUpAir",  true,  Rule::NotNegative, &CameraFollow::heightToPlayerSpeedUpAir, nullptr, "heightToPlayerDefault"},
    Key{"fovDefault",                true,  Rule::FieldOfView, &CameraFollow::fovDefault},
    Key{"fovSpeedUpLand",            true,  Rule::FieldOfView, &CameraFollow::fovSpeedUpLand, nullptr, "fovDefault"},
    Key{"fovSpeedUpAir",             true,  Rule::FieldOfView, &CameraFollow::fovSpeedUpAir, nullptr, "fovDefault"},
    Key{"rotationDefault",           true,  Rule::Pitch,       &CameraFollow::rotationDefault},
    Key{"rotationSpeedUp",           true,  Rule::Pitch,       &CameraFollow::rotationSpeedUp, nullptr, "rotationDefault"},
    Key{"incDistToPlayer",           false, Rule::AboveZero,   &CameraFollow::incDistToPlayer},
    Key{"incDistToPlayerRamp",       false, Rule::AboveZero,   &CameraFollow::incDistToPlayerRamp},
    Key{"decDistToPlayer",           false, Rule::AboveZero,   &CameraFollow::decDistToPlayer},
    Key{"decDistToPlayerAfterHit",   false, Rule::AboveZero,   &CameraFollow::decDistToPlayerAfterHit},
    Key{"incHeightToPlayer",         false, Rule::AboveZero,   &CameraFollow::incHeightToPlayer},
    Key{"incHeightToPlayerRamp",     false, Rule::AboveZero,   &CameraFollow::incHeightToPlayerRamp},
    Key{"decHeightToPlayer",         false, Rule::AboveZero,   &CameraFollow::decHeightToPlayer},
    Key{"decHeightToPlayerAfterHit", false, Rule::AboveZero,   &CameraFollow::decHeightToPlayerAfterHit},
    Key{"incFov",                    false, Rule::AboveZero,   &CameraFollow::incFov},
    Key{"decFov",                    false, Rule::AboveZero,   &CameraFollow::decFov},
    Key{"decFovAfterHit",            false, Rule::AboveZero,   &CameraFollow::decFovAfterHit},
    Key{"incRotation",               false, Rule::AboveZero,   &CameraFollow::incRotation},
    Key{"decRotation",               false, Rule::AboveZero,   &CameraFollow::decRotation},
    Key{"decRotationAfterHitLand",   false, Rule::AboveZero,   &CameraFollow::decRotationAfterHitLand},
    Key{"decRotationAfterHitAir",    false, Rule::AboveZero,   &CameraFollow::decRotationAfterHitAir},
    Key{"jumpRampDuration",          false, Rule::NotNegative, &CameraFollow::jumpRampDuration},
    Key{"shakeHitMaxDisplacement",   true,  Rule::NotNegative, &CameraFollow::shakeHitMaxDisplacement},
    Key{"shakeHitSpeed",             true,  Rule::NotNegative, &CameraFollow::shakeHitSpeed},
    Key{"shakeHitDuration",          true,  Rule::NotNegative, &CameraFollow::shakeHitDuration},
    Key{"shakeTurboMaxDisplacement", true,  Rule::NotNegative, &CameraFollow::shakeTurboMaxDisplacement},
    Key{"shakeTurboSpeed",           true,  Rule::NotNegative, &CameraFollow::shakeTurboSpeed},
    Key{"nearClipPlane",             true,  Rule::AboveZero,   nullptr, &engine::Camera::nearClipPlane},
    Key{"farClipPlaneRace",          true,  Rule::AboveZero,   &CameraFollow::farClipPlaneRace, nullptr, "nearClipPlane", true},
};
// clang-format on

// Why a file is refused: the key (or "(top level)") and what is wrong there.
struct Refusal {
    std::string place;
    std::string reason;
};

[[noreturn]] void refuse(std::string_view place, std::string reason) {
    throw Refusal{std::string(place), std::move(reason)};
}

std::string number(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

std::string describe(const Json& value) {
    if (value.is_string()) return "a text (\"" + value.get<std::string>() + "\")";
    if (value.is_boolean()) return std::string("a boolean (") + (value.get<bool>() ? "true" : "false") + ")";
    if (value.is_null()) return "null";
    if (value.is_array()) return "a list";
    if (value.is_object()) return "an object";
    return "the number " + value.dump();
}

size_t editDistance(std::string_view a, std::string_view b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t above = row[j];
            row[j] = std::min({above + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

const Key* findKey(std::string_view name) {
    const auto found =
        std::find_if(keys.begin(), keys.end(), [name](const Key& k) { return k.name == name; });
    return found == keys.end() ? nullptr : &*found;
}

std::string unknownKey(std::string_view name) {
    std::string reason = "unknown key";
    std::string_view closest;
    size_t best = 4;  // suggest only near misses
    for (const Key& known : keys) {
        if (const size_t distance = editDistance(name, known.name); distance < best) {
            best = distance;
            closest = known.name;
        }
    }
    if (!closest.empty()) reason += " (did you mean \"" + std::string(closest) + "\"?)";
    return reason;
}

void checkRange(const Key& key, double value) {
    switch (key.rule) {
        case Rule::AboveZero:
            if (value <= 0.0) refuse(key.name, "must be above 0, found " + number(value));
            break;
        case Rule::NotNegative:
            if (value < 0.0) refuse(key.name, "must not be negative, found " + number(value));
            break;
        case Rule::FieldOfView:
            if (value <= 0.0 || value >= 180.0) {
                refuse(key.name, "must lie between 0 and 180 degrees, found " + number(value));
            }
            break;
        case Rule::Pitch:
            if (value <= -90.0 || value >= 90.0) {
                refuse(key.name, "must lie between -90 and 90 degrees, found " + number(value));
            }
            break;
    }
}

// Keeps the first key given twice in one object; JSON readers would otherwise keep one silently.
class DuplicateKeys {
public:
    bool seen(Json::parse_event_t event, const Json& parsed) {
        using Event = Json::parse_event_t;
        if (event == Event::object_start) stack.emplace_back();
        if (event == Event::object_end) stack.pop_back();
        if (event == Event::key && !stack.back().insert(parsed.get<std::string>()).second && !first) {
            first = parsed.get<std::string>();
        }
        return true;
    }
    const std::optional<std::string>& duplicate() const { return first; }

private:
    std::vector<std::set<std::string>> stack;
    std::optional<std::string> first;
};

std::string withoutExceptionTag(const std::string& message) {
    if (message.rfind("[json.exception.", 0) == 0) {
        if (const size_t end = message.find("] "); end != std::string::npos) return message.substr(end + 2);
    }
    return message;
}

}  // namespace

std::optional<float> CameraSettings::valueOf(std::string_view key) const {
    for (const auto& [name, value] : values)
        if (name == key) return value;
    return std::nullopt;
}

void CameraSettings::applyTo(CameraFollow& camera) const {
    for (const auto& [name, value] : values) {
        const Key* key = findKey(name);  // every stored name is one of the table's
        if (key == nullptr) continue;
        if (key->field != nullptr) camera.*key->field = value;
        if (key->lensField == nullptr) continue;
        if (engine::Camera* lens = camera.getComponent<engine::Camera>()) lens->*key->lensField = value;
    }
}

CameraSettings::Result CameraSettings::parse(std::string_view text, const std::string& fileName) {
    Result result;
    DuplicateKeys duplicates;
    Json document;
    try {
        document = Json::parse(text.begin(), text.end(),
                               [&duplicates](int, Json::parse_event_t event, Json& parsed) {
                                   return duplicates.seen(event, parsed);
                               });
    } catch (const Json::exception& error) {
        result.error = fileName + ": not valid JSON: " + withoutExceptionTag(error.what());
        return result;
    }
    if (duplicates.duplicate()) {
        result.error = fileName + ": " + *duplicates.duplicate() + ": the key is given twice";
        return result;
    }

    try {
        if (!document.is_object()) refuse("(top level)", "expected an object, found " + describe(document));
        CameraSettings settings;
        for (const auto& item : document.items()) {
            if (item.key() == "about") {
                if (!item.value().is_string())
                    refuse("about", "expected a text, found " + describe(item.value()));
                settings.about = item.value().get<std::string>();
                continue;
            }
            const Key* key = findKey(item.key());
            if (key == nullptr) refuse(item.key(), unknownKey(item.key()));
            if (!item.value().is_number())
                refuse(key->name, "expected a number, found " + describe(item.value()));
            const double value = item.value().get<double>();
            if (!std::isfinite(value)) refuse(key->name, "must be a finite number");
            checkRange(*key, value);
            settings.values.emplace_back(key->name, static_cast<float>(value));
        }
        for (const Key& key : keys) {
            if (key.required && !settings.valueOf(key.name)) {
                refuse("(top level)", "missing required key \"" + std::string(key.name) + "\"");
            }
        }
        for (const Key& key : keys) {
            if (key.notBelow.empty()) continue;
            const float value = *settings.valueOf(key.name);
            const float floor = *settings.valueOf(key.notBelow);
            if (key.beyond ? value <= floor : value < floor) {
                refuse(key.name, std::string(key.beyond ? "must lie beyond " : "must not be below ") +
                                     std::string(key.notBelow) + " (" + number(floor) + "), found " +
                                     number(value));
            }
        }
        result.settings = std::move(settings);
    } catch (const Refusal& refusal) {
        result.error = fileName + ": " + refusal.place + ": " + refusal.reason;
    }
    return result;
}

CameraSettings::Result CameraSettings::loadFile(const std::filesystem::path& file) {
    Result result;
    std::error_code ignored;
    if (std::filesystem::is_directory(file, ignored)) {
        result.error = file.string() + ": cannot be read (it is a folder)";
        return result;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        result.error = file.string() + ": cannot be read (" + std::strerror(errno) + ")";
        return result;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        result.error = file.string() + ": cannot be read";
        return result;
    }
    return parse(text.str(), file.string());
}

std::optional<std::string> CameraSettings::loadInto(const std::filesystem::path& file, CameraFollow& camera) {
    const Result result = loadFile(file);
    if (!result.ok()) {
        engine::log().error("{}", result.error);
        return result.error;
    }
    result.settings->applyTo(camera);
    return std::nullopt;
}

}  // namespace content

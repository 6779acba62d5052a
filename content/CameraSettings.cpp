// Reading and checking data/camera.json: every key is a CameraFollow field with a rule for its
// range; cross-key rules keep each speed-up value at or beyond its resting value.
#include "content/CameraSettings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "content/JsonReading.h"
#include "engine/core/Log.h"
#include "game/camera/CameraFollow.h"

namespace content {

namespace {

using json::describe;
using json::Json;
using json::number;

// The range a value must lie in.
enum class Rule {
    AboveZero,    // distances behind the racer, steps, the near plane
    NotNegative,  // heights, shakes, durations
    FieldOfView,  // (0, 180) degrees
    Pitch,        // (-90, 90) degrees
    Share,        // [0, 1]
    Offset,       // any finite value: a distance added (closer when negative)
};

// One row of the table that drives the whole reading. In the rows below exactly one of field and
// lensField is set, and it is a pointer to member, so applyTo can write any value without naming
// its field.
struct Key {
    std::string_view name;
    bool required;
    Rule rule;
    float CameraFollow::*field;  // where the value goes; null for a value of the Camera component
    float engine::Camera::*lensField = nullptr;
    // A row that names another key here must be required itself, and so must the key it names:
    // parse dereferences both values without asking whether they were given.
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
    Key{"followSideShare",           false, Rule::Share,       &CameraFollow::followSideShare},
    Key{"followHeightShare",         false, Rule::Share,       &CameraFollow::followHeightShare},
    Key{"uprightAspect",             false, Rule::AboveZero,   &CameraFollow::uprightAspect},
    Key{"uprightDistanceAdd",        false, Rule::Offset,      &CameraFollow::uprightDistanceAdd},
    Key{"uprightHeightAdd",          false, Rule::NotNegative, &CameraFollow::uprightHeightAdd},
    Key{"uprightRotationAdd",        false, Rule::Pitch,       &CameraFollow::uprightRotationAdd},
    Key{"uprightSideShare",          false, Rule::Share,       &CameraFollow::uprightSideShare},
    Key{"shakeHitMaxDisplacement",   true,  Rule::NotNegative, &CameraFollow::shakeHitMaxDisplacement},
    Key{"shakeHitSpeed",             true,  Rule::NotNegative, &CameraFollow::shakeHitSpeed},
    Key{"shakeHitDuration",          true,  Rule::NotNegative, &CameraFollow::shakeHitDuration},
    Key{"shakeTurboMaxDisplacement", true,  Rule::NotNegative, &CameraFollow::shakeTurboMaxDisplacement},
    Key{"shakeTurboSpeed",           true,  Rule::NotNegative, &CameraFollow::shakeTurboSpeed},
    Key{"nearClipPlane",             true,  Rule::AboveZero,   nullptr, &engine::Camera::nearClipPlane},
    Key{"farClipPlaneRace",          true,  Rule::AboveZero,   &CameraFollow::farClipPlaneRace, nullptr, "nearClipPlane", true},
};
// clang-format on

[[noreturn]] void refuse(std::string_view place, std::string reason) {
    json::refuse(std::string(place), std::move(reason));
}

// Scans the table by name and returns null for a name it lacks. The pointer refers to the
// constexpr table, so it and the name inside it stay valid for the whole run.
const Key* findKey(std::string_view name) {
    const auto found =
        std::find_if(keys.begin(), keys.end(), [name](const Key& k) { return k.name == name; });
    return found == keys.end() ? nullptr : &*found;
}

std::string unknownKey(std::string_view name) {
    // Built on the first unknown key and kept for later ones. The views point at the table's
    // string literals, so nothing here can dangle.
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> all;
        for (const Key& known : keys)
            all.push_back(known.name);
        return all;
    }();
    return "unknown key" + json::suggestion(name, names);
}

// Checks one value on its own; limits that depend on a second key wait until parse has read every
// key. It expects a finite value, because NaN makes each of these comparisons false and would pass
// the degree and share rules.
void checkRange(const Key& key, double value) {
    switch (key.rule) {
        case Rule::AboveZero:
            json::requireAbove(value, 0.0, std::string(key.name));
            break;
        case Rule::NotNegative:
            if (value < 0.0) refuse(key.name, "must not be negative, found " + number(value));
            break;
        case Rule::FieldOfView:
            // Both ends are refused: 180 fails while 179.5 passes.
            if (value <= 0.0 || value >= 180.0) {
                refuse(key.name, "must lie between 0 and 180 degrees, found " + number(value));
            }
            break;
        case Rule::Pitch:
            if (value <= -90.0 || value >= 90.0) {
                refuse(key.name, "must lie between -90 and 90 degrees, found " + number(value));
            }
            break;
        case Rule::Share:
            // Both ends are allowed here, so 0 and 1 are valid shares.
            if (value < 0.0 || value > 1.0)
                refuse(key.name, "must lie between 0 and 1, found " + number(value));
            break;
        // There is no range to check for a single offset; parse later weighs uprightDistanceAdd
        // against the resting distances.
        case Rule::Offset:
            break;
    }
}

}  // namespace

// A linear search that compares the text of the names. An empty result means that the file left
// the key out, which is different from a given value of 0.
std::optional<float> CameraSettings::valueOf(std::string_view key) const {
    for (const auto& [name, value] : values)
        if (name == key) return value;
    return std::nullopt;
}

// Walks only the values that were stored, so a field whose optional key was left out is never
// written and keeps what the camera already had.
void CameraSettings::applyTo(CameraFollow& camera) const {
    for (const auto& [name, value] : values) {
        const Key* key = findKey(name);  // every stored name is one of the table's
        if (key == nullptr) continue;
        if (key->field != nullptr) camera.*key->field = value;
        if (key->lensField == nullptr) continue;
        // The lens is looked up on the object that carries the follow component, so the Camera has
        // to be added to it before this call, or the near plane is dropped without a message.
        if (engine::Camera* lens = camera.getComponent<engine::Camera>()) lens->*key->lensField = value;
    }
}

// Works in passes: each key alone, then missing keys, then the rules between keys. The later
// passes rely on the earlier ones, and refuse never returns, so code after a check can count on it
// having held.
CameraSettings::Result CameraSettings::parse(std::string_view text, const std::string& fileName) {
    // Inside the class: the reading fills the stored values directly.
    const auto read = [](const Json& document) {
        if (!document.is_object()) refuse("(top level)", "expected an object, found " + describe(document));
        CameraSettings settings;
        for (const auto& item : document.items()) {
            // Handled ahead of the table lookup because it holds text and has no row there;
            // otherwise it would be refused as an unknown key.
            if (item.key() == "about") {
                settings.about = json::readText(item.value(), "about");
                continue;
            }
            const Key* key = findKey(item.key());
            if (key == nullptr) refuse(item.key(), unknownKey(item.key()));
            if (!item.value().is_number())
                refuse(key->name, "expected a number, found " + describe(item.value()));
            const double value = item.value().get<double>();
            // Has to come before checkRange, whose Offset rule checks nothing and whose
            // comparisons let NaN through.
            if (!std::isfinite(value)) refuse(key->name, "must be a finite number");
            checkRange(*key, value);
            // Stores the table's view of the name, not the document's key, so the settings can
            // outlive the parsed document. The range was checked on the double; from here on the
            // value is a float.
            settings.values.emplace_back(key->name, static_cast<float>(value));
        }
        // Runs after all items are read, so the order of keys in the file does not matter.
        for (const Key& key : keys) {
            if (key.required && !settings.valueOf(key.name)) {
                refuse("(top level)", "missing required key \"" + std::string(key.name) + "\"");
            }
        }
        // Must follow the pass for missing keys: every row with a notBelow and every key named by
        // one is required, which is why both optionals below hold a value.
        for (const Key& key : keys) {
            if (key.notBelow.empty()) continue;
            const float value = *settings.valueOf(key.name);
            const float floor = *settings.valueOf(key.notBelow);
            // Equality is what separates the two cases: fovSpeedUpLand 60 with fovDefault 60
            // passes, but farClipPlaneRace equal to nearClipPlane is refused.
            if (key.beyond ? value <= floor : value < floor) {
                refuse(key.name, std::string(key.beyond ? "must lie beyond " : "must not be below ") +
                                     std::string(key.notBelow) + " (" + number(floor) + "), found " +
                                     number(value));
            }
        }
        // Upright the camera stands closer, but still behind the racer at rest and at the start.
        if (const auto closer = settings.valueOf("uprightDistanceAdd")) {
            // The smaller of the two distances is the tighter limit. With 5 by default and 3 at
            // the start, an add of -2.5 leaves 0.5 and passes, while -3 leaves 0 and is refused.
            // The speed-up distance needs no check, as it is already known not to be below the
            // default.
            const float nearest =
                std::min(*settings.valueOf("distToPlayerDefault"), *settings.valueOf("distToPlayerIni"));
            if (nearest + *closer <= 0.0f)
                refuse("uprightDistanceAdd", "must leave the camera behind the racer (" + number(nearest) +
                                                 " behind at the nearest), found " + number(*closer));
        }
        return settings;
    };
    return json::parseResult<Result>(
        text, fileName, json::DuplicatePlace::LastKey,
        [&read](const Json& document, Result& result) { result.settings = read(document); });
}

CameraSettings::Result CameraSettings::loadFile(const std::filesystem::path& file) {
    return json::loadResult<Result>(file, &CameraSettings::parse);
}

// The camera is written to only after the whole file has passed, so a refusal at the last key
// cannot leave it with half of the new values.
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

// Reads data/racing.json strictly (every refusal names the file, the place and the problem) and
// applies its physics layers to a scene's world.
#include "content/RacingSettings.h"

#include <algorithm>
#include <cmath>

#include "content/JsonReading.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"

namespace content {

namespace {

using json::describe;
using json::Json;
using json::refuse;

// One object of racing.json with the typed reads of this file's values.
class RacingFields : public json::Fields {
public:
    using json::Fields::Fields;

    // The ranged reads below all start here, so they compare the value after it has been narrowed
    // to float.
    float number(std::string_view key) const {
        const Json& value = required(key);
        if (!value.is_number()) refuse(at(key), "expected a number, found " + describe(value));
        const double n = value.get<double>();
        if (!std::isfinite(n)) refuse(at(key), "expected a finite number");
        return static_cast<float>(n);
    }
    // The limit itself is accepted, unlike in above: a drag of 0 passes, while a mass of 0 is
    // refused.
    float atLeast(std::string_view key, float low) const {
        const float n = number(key);
        if (n < low) refuse(at(key), "must not be below " + json::number(low) + ", found " + json::number(n));
        return n;
    }
    float above(std::string_view key, float low) const {
        const float n = number(key);
        json::requireAbove(n, low, at(key));
        return n;
    }
    // Both ends are accepted.
    float between(std::string_view key, float low, float high) const {
        const float n = number(key);
        if (n < low || n > high)
            refuse(at(key), "must be from " + json::number(low) + " to " + json::number(high) + ", found " +
                                json::number(n));
        return n;
    }
    bool boolean(std::string_view key) const { return json::readBoolean(required(key), at(key)); }
    std::string string(std::string_view key) const { return json::readText(required(key), at(key)); }
    glm::vec3 vector(std::string_view key) const {
        const Json& value = required(key);
        // Exactly three numbers: [0, 1] and [0, 1, "2"] are both refused, and the message names
        // the whole list rather than the element at fault.
        if (!value.is_array() || value.size() != 3 ||
            !std::all_of(value.begin(), value.end(), [](const Json& v) { return v.is_number(); }))
            refuse(at(key), "expected [x, y, z], found " + describe(value));
        return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
    }
};

// Compares with the names read from the file, so the layer list must be complete before any body
// or collision pair is read.
void checkLayerName(const std::vector<std::string>& layers, const std::string& name,
                    const std::string& place) {
    if (std::find(layers.begin(), layers.end(), name) == layers.end())
        refuse(place, "\"" + name + "\" is not one of the physics.layers");
}

// Shared by the player and the opponent. The place passed in prefixes each message, as in
// "player.body.mass".
RacerBodySettings readBody(const Json& node, const std::string& place,
                           const std::vector<std::string>& layers) {
    const RacingFields f(node, place,
                         {"layer", "mass", "drag", "angularDrag", "useGravity", "freezePositionY",
                          "freezeRotation", "continuousCollision", "colliderCenter", "colliderSize"});
    RacerBodySettings body;
    body.layer = f.string("layer");
    checkLayerName(layers, body.layer, f.at("layer"));
    body.mass = f.above("mass", 0.0f);
    body.drag = f.atLeast("drag", 0.0f);
    body.angularDrag = f.atLeast("angularDrag", 0.0f);
    body.useGravity = f.boolean("useGravity");
    // Built up as bit flags: with freezePositionY true and freezeRotation false, the result is
    // FreezePositionY, FreezeRotationX and FreezeRotationZ.
    uint32_t constraints = engine::RigidbodyConstraints::None;
    if (f.boolean("freezePositionY")) constraints |= engine::RigidbodyConstraints::FreezePositionY;
    // Rotations are always frozen about X and Z (a racer never rolls or pitches its body; the
    // model tilts instead); freezeRotation also freezes the yaw, which the force model sets itself.
    constraints |=
        engine::RigidbodyConstraints::FreezeRotationX | engine::RigidbodyConstraints::FreezeRotationZ;
    if (f.boolean("freezeRotation")) constraints |= engine::RigidbodyConstraints::FreezeRotationY;
    body.constraints = constraints;
    body.continuousCollision = f.boolean("continuousCollision");
    body.colliderCenter = f.vector("colliderCenter");
    body.colliderSize = f.vector("colliderSize");
    // A side of 0 is refused too, so the collider box has volume.
    if (body.colliderSize.x <= 0.0f || body.colliderSize.y <= 0.0f || body.colliderSize.z <= 0.0f)
        refuse(f.at("colliderSize"), "each side must be above 0");
    return body;
}

// Fills a local object and returns it only when the whole document has passed. The first fault
// throws a Refusal, so the caller does not get half-read settings.
RacingSettings readSettings(const Json& document) {
    RacingSettings s;
    const RacingFields top(document, "", {"about", "physics", "player", "opponent"});
    // The note is optional and its text is dropped, but it must still be a text.
    if (top.has("about")) (void)top.string("about");

    const RacingFields physics(top.required("physics"), "physics",
                               {"fixedDeltaTime", "gravity", "layers", "collisions"});
    s.fixedDeltaTime = physics.between("fixedDeltaTime", 0.001f, 0.1f);
    s.gravity = physics.vector("gravity");
    const Json& layers = physics.required("layers");
    if (!layers.is_array() || layers.empty() || layers.size() > 32)
        refuse(physics.at("layers"), "expected a list of 1 to 32 layer names, found " + describe(layers));
    // Makes the file's names replace any default ones instead of following them.
    s.layers.clear();
    for (size_t i = 0; i < layers.size(); ++i) {
        const std::string place = json::element(physics.at("layers"), i);
        if (!layers[i].is_string() || layers[i].get<std::string>().empty())
            refuse(place, "expected a layer name, found " + describe(layers[i]));
        const std::string name = layers[i].get<std::string>();
        // Layers are looked up by name later, so each name must stand for a single position in the
        // list.
        if (std::find(s.layers.begin(), s.layers.end(), name) != s.layers.end())
            refuse(place, "the layer \"" + name + "\" is named twice");
        s.layers.push_back(name);
    }
    // Index 0 exists because an empty list was refused above.
    if (s.layers[0] != "Default")
        refuse(json::element(physics.at("layers"), 0), "layer 0 must be \"Default\"");
    // These three must be listed even if no body or collision pair in the file names them.
    for (const char* needed : {"Player", "Opponent", "Ramp"})
        if (std::find(s.layers.begin(), s.layers.end(), needed) == s.layers.end())
            refuse(physics.at("layers"), std::string("the layer \"") + needed + "\" is missing");
    const Json& collisions = physics.required("collisions");
    if (!collisions.is_array())
        refuse(physics.at("collisions"), "expected a list of pairs, found " + describe(collisions));
    json::requireAtMost(collisions, "physics.collisions");
    for (size_t i = 0; i < collisions.size(); ++i) {
        const std::string place = json::element(physics.at("collisions"), i);
        const Json& pair = collisions[i];
        // Both names may be the same, which makes a layer collide with itself. A pair listed twice
        // is accepted and simply switches the same collision on again.
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string())
            refuse(place, "expected a pair of layer names, found " + describe(pair));
        const std::string a = pair[0].get<std::string>(), b = pair[1].get<std::string>();
        checkLayerName(s.layers, a, place);
        checkLayerName(s.layers, b, place);
        s.collisions.emplace_back(a, b);
    }

    const RacingFields player(
        top.required("player"), "player",
        {"body", "deltaSensitive", "v0z", "accelChangeLaneFactorZ", "accelTurbo", "lift", "bounce", "jump"});
    // Comes after the layers, because readBody checks the body's layer against s.layers.
    s.playerBody = readBody(player.required("body"), player.at("body"), s.layers);
    s.deltaSensitive = player.atLeast("deltaSensitive", 0.0f);
    // Any finite number is accepted here, zero and negative ones included.
    s.player.v0z = player.number("v0z");
    s.player.accelChangeLaneFactorZ = player.between("accelChangeLaneFactorZ", 0.0f, 1.0f);
    s.player.accelTurbo = player.above("accelTurbo", 0.0f);
    // Each nested object gets its own key list and a longer place, so a bad height is reported at
    // "player.lift.height".
    const RacingFields lift(player.required("lift"), player.at("lift"), {"height", "length", "rot"});
    s.player.liftHeight = lift.above("height", 0.0f);
    s.player.liftLength = lift.above("length", 0.0f);
    s.player.liftRot = lift.number("rot");
    const RacingFields bounce(player.required("bounce"), player.at("bounce"),
                              {"height", "length", "rot", "speed"});
    s.player.bounceHeight = bounce.above("height", 0.0f);
    s.player.bounceLength = bounce.above("length", 0.0f);
    s.player.bounceRot = bounce.number("rot");
    s.player.bounceSpeed = bounce.above("speed", 0.0f);
    const RacingFields jump(player.required("jump"), player.at("jump"),
                            {"v0y", "rot", "speed", "parabAngle", "bounceParabAngle", "g"});
    s.player.v0y = jump.above("v0y", 0.0f);
    s.player.jumpRot = jump.number("rot");
    s.player.jumpSpeed = jump.above("speed", 0.0f);
    // Half of pi: the two angles are in radians, so a value meant as degrees, such as 45, is
    // refused, while its equivalent 0.785 passes.
    constexpr float quarterTurn = 1.5707964f;
    s.player.jumpParabAngle = jump.between("parabAngle", 0.0f, quarterTurn);
    s.player.bounceParabAngle = jump.between("bounceParabAngle", 0.0f, quarterTurn);
    s.player.g = jump.above("g", 0.0f);

    // Both the opponent object and its body are optional. When either is absent, opponentBody
    // keeps its initial value.
    if (top.has("opponent")) {
        const RacingFields opponent(top.required("opponent"), "opponent", {"body"});
        if (opponent.has("body"))
            s.opponentBody = readBody(opponent.required("body"), opponent.at("body"), s.layers);
    }
    return s;
}

// The common end of parse and loadFile on failure: logs the message once and returns it in a
// Result without settings.
RacingSettings::Result refused(std::string message) {
    engine::log().error("Racing settings refused: {}", message);
    return {.settings = std::nullopt, .error = std::move(message)};
}

}  // namespace

void RacingSettings::applyPhysics(engine::PhysicsWorld& physics) const {
    // The names go in first, because layerFromName below resolves the collision pairs through
    // them.
    physics.setLayerNames(layers);
    const int count = static_cast<int>(layers.size());
    // Switches every pair off first, so that only the pairs listed in the file collide, whatever
    // the world had before. Starting b at a visits each unordered pair once, including a layer
    // with itself: three layers would give 00, 01, 02, 11, 12 and 22.
    for (int a = 0; a < engine::LayerMatrix::layerCount; ++a)
        for (int b = a; b < engine::LayerMatrix::layerCount; ++b)
            physics.setLayerCollision(a, b, false);
    for (const auto& [a, b] : collisions) {
        const int la = physics.layerFromName(a), lb = physics.layerFromName(b);
        // Skips a name that resolves to no layer or to one beyond the file's own list. Settings
        // read from a file have had their names checked already; settings filled in by code have
        // not.
        if (la >= 0 && lb >= 0 && la < count && lb < count) physics.setLayerCollision(la, lb, true);
    }
    physics.setGravity(gravity);
    // A static setting of the engine's clock, so it reaches beyond the world passed in.
    engine::Time::setFixedDeltaTime(fixedDeltaTime);
}

// The callback assigns the settings only once readSettings has returned, so a refused text leaves
// them empty. With LastKey, a repeated key is reported by its own name without the path to it.
RacingSettings::Result RacingSettings::parse(std::string_view text, const std::string& fileName) {
    Result result;
    if (auto error =
            json::readDocument(text, fileName, json::DuplicatePlace::LastKey,
                               [&result](const Json& document) { result.settings = readSettings(document); }))
        return refused(std::move(*error));
    return result;
}

RacingSettings::Result RacingSettings::loadFile(const std::filesystem::path& file) {
    Result result;
    // Uses the same reader and the same duplicate style as parse, so a file and a text with equal
    // content are judged by the same rules.
    if (auto error = json::readFile(file, json::DuplicatePlace::LastKey, [&result](const Json& document) {
            result.settings = readSettings(document);
        }))
        return refused(std::move(*error));
    return result;
}

}  // namespace content

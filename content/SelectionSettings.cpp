/*
 * Turns selection settings from JSON text into a checked value and copies the camera part onto a
 * CameraSelection. loadFile passes a file's text to parse, which fills a local value inside a
 * callback; the first refusal ends the reading and becomes the result's error. applyTo is a
 * separate step for the caller, made after a successful result. The scenery numbers stay in the
 * value for other code to read.
 */
#include "content/SelectionSettings.h"

#include "content/JsonReading.h"
#include "game/camera/CameraSelection.h"

namespace content {
namespace {

using json::Fields;
using json::Json;

// The size is checked before indexing, so the three element reads below stay in range. Each number
// gets its own place, so a refusal points at the component and not just at the list.
glm::vec3 readVec3(const Json& value, const std::string& place) {
    if (!value.is_array() || value.size() != 3)
        json::refuse(place, "expected a list of 3 numbers, found " + json::describe(value));
    return {json::readFloat(value[0], json::element(place, 0)),
            json::readFloat(value[1], json::element(place, 1)),
            json::readFloat(value[2], json::element(place, 2))};
}

}  // namespace

// Overwrites the camera's fields without checking them: the ranges are enforced in parse, so a
// value filled by hand arrives as it is.
void SelectionSettings::applyTo(CameraSelection& camera) const {
    camera.iniRotation = iniRotation;
    camera.iniPosFromPlayerLand = iniPosFromPlayerLand;
    camera.posFromPlayerLand = posFromPlayerLand;
    camera.rotationLand = rotationLand;
    camera.iniPosFromPlayerAir = iniPosFromPlayerAir;
    camera.posFromPlayerAir = posFromPlayerAir;
    camera.rotationAir = rotationAir;
    camera.maxDistZoom = maxDistZoom;
    camera.zoomInc = zoomInc;
}

SelectionSettings::Result SelectionSettings::parse(std::string_view text, const std::string& fileName) {
    SelectionSettings s;
    // The callback writes straight into s, so a refusal halfway leaves it partly filled; that is
    // why s is dropped when an error comes back.
    auto refused = json::readDocument(text, fileName, json::DuplicatePlace::Path, [&](const Json& doc) {
        if (!doc.is_object()) json::refuse("", "expected an object, found " + json::describe(doc));
        Fields top(doc, "", {"about", "camera", "scenery"}, {.suggestKeys = true});
        const Json& camera = top.required("camera");
        if (!camera.is_object())
            json::refuse("camera", "expected an object, found " + json::describe(camera));
        Fields c(camera, "camera",
                 {"iniRotation", "iniPosFromPlayerLand", "posFromPlayerLand", "rotationLand",
                  "iniPosFromPlayerAir", "posFromPlayerAir", "rotationAir", "maxDistZoom", "zoomInc"},
                 {.suggestKeys = true});
        c.require("iniRotation", s.iniRotation, readVec3);
        c.require("iniPosFromPlayerLand", s.iniPosFromPlayerLand, readVec3);
        c.require("posFromPlayerLand", s.posFromPlayerLand, readVec3);
        c.require("rotationLand", s.rotationLand, readVec3);
        c.require("iniPosFromPlayerAir", s.iniPosFromPlayerAir, readVec3);
        c.require("posFromPlayerAir", s.posFromPlayerAir, readVec3);
        c.require("rotationAir", s.rotationAir, readVec3);
        // These two may be left out; the defaults 1 and 0.003 from the struct then stay and still
        // pass through the checks below.
        c.optional("maxDistZoom", s.maxDistZoom, json::readFloat);
        c.optional("zoomInc", s.zoomInc, json::readFloat);
        // Zero passes here, while zoomInc must lie above zero.
        if (s.maxDistZoom < 0.0f)
            json::refuse(c.at("maxDistZoom"), "must not be negative, found " + json::number(s.maxDistZoom));
        json::requireAbove(s.zoomInc, 0.0, c.at("zoomInc"));
        const Json& scenery = top.required("scenery");
        if (!scenery.is_object())
            json::refuse("scenery", "expected an object, found " + json::describe(scenery));
        Fields sc(scenery, "scenery", {"blockCount", "blockLength"}, {.suggestKeys = true});
        sc.require("blockCount", s.blockCount, json::readInt);
        sc.require("blockLength", s.blockLength, json::readFloat);
        // Both ends are allowed: 4 and 32 pass, 3 and 33 are refused.
        if (s.blockCount < 4 || s.blockCount > 32)
            json::refuse(sc.at("blockCount"),
                         "the ring needs 4 to 32 blocks, found " + std::to_string(s.blockCount));
        json::requireAbove(s.blockLength, 0.0, sc.at("blockLength"));
    });
    if (refused) return {.settings = std::nullopt, .error = std::move(*refused)};
    return {.settings = s, .error = {}};
}

SelectionSettings::Result SelectionSettings::loadFile(const std::filesystem::path& file) {
    return json::loadResult<Result>(file, &SelectionSettings::parse);
}

}  // namespace content

// The race camera's scene values, read from data/camera.json and handed to the CameraFollow of the
// main camera; a file the camera could not work with is refused with one message naming the key.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/data/LoadResult.h"

class CameraFollow;

namespace content {

// The file is one JSON object whose keys are CameraFollow field names:
//
//   about                      text, optional: notes for the designer; not read by the game
//   distToPlayerIni, distToPlayerDefault, distToPlayerSpeedUp
//   heightToPlayerDefault, heightToPlayerSpeedUpLand, heightToPlayerSpeedUpAir
//   fovDefault, fovSpeedUpLand, fovSpeedUpAir
//   rotationDefault, rotationSpeedUp
//   shakeHitMaxDisplacement, shakeHitSpeed, shakeHitDuration, shakeTurboMaxDisplacement, shakeTurboSpeed
//   nearClipPlane, farClipPlaneRace
//                              numbers, required: the camera has no values of its own for these
//   incDistToPlayer ... decRotationAfterHitAir, jumpRampDuration, followSideShare, followHeightShare,
//   uprightAspect, uprightDistanceAdd, uprightHeightAdd, uprightRotationAdd, uprightSideShare
//                              numbers, optional: left out, the camera keeps its own defaults
//
// Refused, with "<file>: <key>: <what is wrong>": text that is not JSON, a key given twice, an
// unknown key, a value that is not a number, a missing required key; a distance behind the racer
// not above 0, a negative height, a field of view outside (0, 180), a pitch outside (-90, 90), a
// speed-up distance, height, field of view or pitch below its resting value, a step (inc or dec)
// not above 0, a negative shake value or jump widening time, a near plane not above 0, a far plane
// not beyond the near plane, an upright distance that would put the camera at or past the racer.
class CameraSettings {
public:
    using Result = engine::json::LoadResult<CameraSettings>;

    // Checks text already read; `fileName` names it in messages.
    static Result parse(std::string_view text, const std::string& fileName);
    // Reads and checks a file; the path as given names it in messages.
    static Result loadFile(const std::filesystem::path& file);
    // The scene's entry: loads `file` into `camera`, or logs the refusal once, returns it and
    // leaves the camera untouched.
    static std::optional<std::string> loadInto(const std::filesystem::path& file, CameraFollow& camera);

    // Writes every value the file gave into the camera; the near plane goes to the Camera on the
    // same object (there is none to write to without one).
    void applyTo(CameraFollow& camera) const;
    // The value the file gave for a key, if it gave one.
    std::optional<float> valueOf(std::string_view key) const;

    std::string about;

private:
    std::vector<std::pair<std::string_view, float>> values;  // keys as in the file, in document order
};

}  // namespace content

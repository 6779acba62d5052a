// Reading and checking data/selection.json: the selection camera's offsets and rotations for land
// and air builds, its push in and out, and the size of the scenery ring.
#pragma once

#include <glm/vec3.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/data/LoadResult.h"

class CameraSelection;

namespace content {

struct SelectionSettings {
    glm::vec3 iniRotation{0.0f};
    glm::vec3 iniPosFromPlayerLand{0.0f}, posFromPlayerLand{0.0f}, rotationLand{0.0f};
    glm::vec3 iniPosFromPlayerAir{0.0f}, posFromPlayerAir{0.0f}, rotationAir{0.0f};
    float maxDistZoom = 1.0f;
    float zoomInc = 0.003f;
    int blockCount = 6;
    float blockLength = 100.0f;

    void applyTo(CameraSelection& camera) const;

    // The refusal is "<file>: <place>: <reason>".
    using Result = engine::json::LoadResult<SelectionSettings>;
    static Result loadFile(const std::filesystem::path& file);
    static Result parse(std::string_view text, const std::string& fileName);
};

}  // namespace content

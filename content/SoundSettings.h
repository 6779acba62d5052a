// data/sounds.json: which clip each sound slot plays, at what volume and pitch, looping or not,
// and how many explosion sources overlap. Clips are named without extension and looked up in
// data/sounds/ (a designer's .ogg or .wav recording) before the clips the build synthesized.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/LoadResult.h"

namespace content {

struct SoundSlotSettings {
    std::string clip;     // file name without extension
    float volume = 1.0f;  // 0..1
    float pitch = 1.0f;   // playback rate, above 0
    bool loop = false;
};

struct SoundSettings {
    std::map<std::string, SoundSlotSettings> slots;  // by slot name ("idle", "coin", ...)
    SoundSlotSettings explosion;
    int explosionSources = 3;  // explosions that can sound at once
    float timeWarningSeconds = 5.0f;
    float enginePitchMin = 0.75f;
    float enginePitchMax = 1.35f;

    using Result = engine::json::LoadResult<SoundSettings>;
    static Result parse(const std::string& text, const std::string& fileName);
    static Result loadFile(const std::filesystem::path& file);

    // The slot names the sound manager has, in its own order (explosion apart).
    static const std::vector<std::string_view>& slotNames();
};

}  // namespace content

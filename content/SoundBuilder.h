// Builds the sound manager of the scene: one audio source per slot of data/sounds.json with its
// clip, volume, pitch and loop flag. A slot whose clip cannot be found or read stays empty (and
// silent) with one log line; the race goes on.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "content/SoundSettings.h"
#include "engine/Engine.h"
#include "engine/audio/AudioClip.h"

class SoundManager;

namespace content {

class SoundBuilder {
public:
    SoundBuilder() = delete;

    static std::optional<std::string> build(engine::Scene& scene, SoundManager** out = nullptr);
    static SoundManager& build(engine::Scene& scene, const SoundSettings& settings);

    // The file a clip name plays: data/sounds/<name>.ogg, then .wav, then the build's synthesized
    // <name>.wav; empty when none exists.
    static std::filesystem::path clipFile(const std::string& name);
    static std::shared_ptr<engine::AudioClip> loadClip(const std::string& name);
};

}  // namespace content

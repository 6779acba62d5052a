// Sound files on disk: RIFF WAV (8/16/24-bit integer or 32-bit float PCM, mono or stereo) and
// Ogg Vorbis, read into clips, so a designer can drop a recording in place of a synthesized
// clip; and 16-bit WAV writing for the project's own clip maker.
#pragma once

#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioFile {
public:
    AudioFile() = delete;

    // By extension (.wav or .ogg, any case). nullptr and one log line naming the file and what is
    // wrong for a missing, unreadable, truncated or unsupported file. The clip is named `name`.
    static std::shared_ptr<AudioClip> load(const std::filesystem::path& path, std::string name);
    static std::shared_ptr<AudioClip> loadWav(std::span<const unsigned char> bytes, std::string name,
                                              const std::string& shownPath);
    static std::shared_ptr<AudioClip> loadOgg(std::span<const unsigned char> bytes, std::string name,
                                              const std::string& shownPath);

    // Mono float samples (clipped to -1..1) as a 16-bit PCM WAV file. False (and a log line)
    // when the file cannot be written.
    static bool writeWav16(const std::filesystem::path& path, std::span<const float> samples, int sampleRate);
};

}  // namespace engine

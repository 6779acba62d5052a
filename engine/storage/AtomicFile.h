// Whole-file reads and writes for small files the game rewrites (caches): a write goes to a
// temporary file beside the target, is synced and then renamed over it, so a crash or a kill at any
// moment leaves either the old file or the new one, never half of one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

// Writes `bytes` to `file` atomically; false with `reason` set when it could not.
bool writeFileAtomically(const std::filesystem::path& file, std::span<const uint8_t> bytes,
                         std::string& reason);

// The whole file, or unset with `reason` ("No such file or directory", "the file is larger than ...").
std::optional<std::vector<uint8_t>> readWholeFile(const std::filesystem::path& file, std::size_t maxBytes,
                                                  std::string& reason);

}  // namespace engine
